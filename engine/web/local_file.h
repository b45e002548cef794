#pragma once
// Local fetches: which request texts name a file, and reading one as a response.
#include <optional>
#include <string>
#include <string_view>

namespace engine::web_detail {

// The file-system path a file:// URL or plain path names; nullopt for network URLs
// (any "scheme://" other than file). "file:////data/x" and "file:///data/x" both name
// "/data/x"; "file://localhost/x" names "/x".
std::optional<std::string> LocalPath(std::string_view url);

struct FileRead {
  bool ok = false;
  std::string bytes;  // the content when ok
  std::string error;  // why not, when not ok
};
// The whole file, or an error when it cannot be read or is larger than maxBytes.
FileRead ReadWholeFile(const std::string& path, size_t maxBytes);

}  // namespace engine::web_detail
