/*
 * Stamps a version into a JSON manifest on disk. SaveVersion makes sure the file exists, reads it
 * whole, hands the text without its mark to StampedVersionText and writes the result back over it.
 */
#include "tools/bundle/version_stamp.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/json/json.h"

namespace quillo::bundle {

namespace {
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  if (what.empty()) return;
  // The search resumes after the inserted text, since JSON that contains the old line would
  // otherwise match again forever.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}
}  // namespace

std::string StampedVersionText(const std::string& old, int32_t version, const std::string& project) {
  const std::string json = engine::json::ToJson(ProInfo{project, version});
  if (old.empty()) return json;
  // With no carriage return, find gives npos and the whole text counts as the first line.
  const std::string firstLine = old.substr(0, old.find('\r'));
  std::string text = old;
  ReplaceAll(text, firstLine, json);
  return text;
}

bool SaveVersion(const std::string& file, int32_t version, const std::string& project, std::string& message) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::exists(file, ec)) {
    std::cout << "创建路径:" << file << "\n";
    fs::path target(file);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::ofstream created(file, std::ios::binary);
    if (!created) {
      message = "cannot create " + file;
      return false;
    }
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream read;
  read << in.rdbuf();
  const std::string old(engine::json::StripBom(read.str()));
  const std::string text = engine::json::WithBom(StampedVersionText(old, version, project));
  // Opening truncates the file, so the old text must be read before this.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes, so a failed last write shows in the check below.
  out.close();
  if (!out) {
    message = "cannot write " + file;
    return false;
  }
  return true;
}

}  // namespace quillo::bundle
