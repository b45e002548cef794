#pragma once
// Builds resource archives. The zip it writes depends only on the entries given: entries in
// path order, one fixed time stamp, fixed attributes, deflate at one level; so building the
// same folder twice gives the same bytes, and the manifest's digest changes only when the
// content does.
#include <map>
#include <optional>
#include <string>

namespace engine {

class ArchiveWriter {
 public:
  // False (with a log line) when the path leaves the archive or was added before.
  bool Add(const std::string& path, std::string bytes);
  // The index entry naming the main object's template path (no extension).
  bool SetMain(const std::string& templatePath);

  // The zip's bytes; nullopt with a log line when libzip fails.
  std::optional<std::string> ToBytes() const;
  // Writes the zip to a file, replacing it; false with a log line on failure.
  bool WriteFile(const std::string& path) const;

  size_t Count() const { return entries_.size(); }

 private:
  std::map<std::string, std::string> entries_;  // normalized path -> bytes, in path order
};

}  // namespace engine
