/*
 * Reads and writes the update's manifests and works out which archives differ between two of them.
 * Fetched text becomes entries through the two readers, and ChangedEntries turns a server and a
 * local list into a download list. The version writer instead edits a file in place, replacing its
 * first line and keeping the rest.
 */
#include "hotfix/manifest.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/assets/md5.h"
#include "engine/core/app_paths.h"
#include "engine/core/log.h"
#include "engine/core/text_edit.h"

namespace Hotfix {

std::optional<HotfixProInfo> ReadVersionManifest(std::string_view text) {
  try {
    // Only mapping errors become nullopt; any other exception passes to the caller.
    return engine::json::FromJson<HotfixProInfo>(engine::Trim(text));
  } catch (const engine::json::MapperError&) {
    return std::nullopt;
  }
}

std::optional<std::vector<HotfixResData>> ReadResManifest(std::string_view text) {
  try {
    return engine::json::FromJson<std::vector<HotfixResData>>(engine::Trim(text));
  } catch (const engine::json::MapperError&) {
    return std::nullopt;
  }
}

std::string WriteResManifest(const std::vector<HotfixResData>& entries, bool forFile) {
  // A file gets the byte order mark because HotFixMono::GetText drops the first three bytes of
  // what it fetches.
  return engine::json::ToJson(entries, engine::json::WriteOptions{.pretty = forFile, .byteOrderMark = forFile});
}

// Server order is kept, and entries found only in local are ignored. Server a:1, b:2, c:3 against
// local a:1, b:9, d:4 gives b and c.
std::vector<HotfixResData> ChangedEntries(const std::vector<HotfixResData>& server,
                                          const std::vector<HotfixResData>& local) {
  std::unordered_map<std::string, const HotfixResData*> byName;
  // The map points into local, which outlives it. emplace keeps the first of two entries with the
  // same name.
  for (const HotfixResData& entry : local) byName.emplace(entry.Name, &entry);
  std::vector<HotfixResData> changed;
  for (const HotfixResData& entry : server) {
    auto it = byName.find(entry.Name);
    if (it == byName.end() || it->second->Md5 != entry.Md5) changed.push_back(entry);
  }
  return changed;
}

bool IsSafeArchiveName(std::string_view name) {
  // The explicit length 3 puts the NUL character in the searched set; without it the literal would
  // end before the NUL.
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string VersionHandle::StampedVersionText(const std::string& old, int32_t version, const std::string& package) {
  const std::string json = engine::json::ToJson(ProInfo{package, version});
  if (old.empty()) return json;
  // Without a '\r' find gives npos, so the whole text counts as the first line and is replaced.
  const std::string firstLine = old.substr(0, old.find('\r'));
  std::string text = old;
  text = engine::ReplaceAll(std::move(text), firstLine, json);
  return text;
}

bool VersionHandle::SaveVersionFile(const std::string& file, int32_t version, const std::string& package,
                                    std::string& message) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error codes are not looked at: a folder that could not be made shows up as a failed open
  // below. The new empty file then reads back as empty text, which is stamped with the JSON alone.
  if (!fs::exists(file, ec)) {
    engine::Log::Info("创建路径:" + file);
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
  // The mark is stripped before the first line is taken and added again on writing, so the file
  // never gathers a second one.
  const std::string old(engine::json::StripBom(read.str()));
  const std::string text = engine::json::WithBom(StampedVersionText(old, version, package));
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Closed before the test because buffered bytes may fail to reach the disk only at this point.
  out.close();
  if (!out) {
    message = "cannot write " + file;
    return false;
  }
  return true;
}

void VersionHandle::SaveVersion(int32_t version, const std::string& package) {
  std::string message;
  if (!SaveVersionFile(engine::AppPaths::Get().PackagedFolder() + "/Version.txt", version, package, message))
    engine::Log::Error("VersionHandle SaveVersion: " + message);
}

std::string MD5Manager::BuildFileMd5(const std::string& filePath) {
  std::optional<std::string> digest = engine::FileMd5Hex(filePath);
  if (!digest) {
    engine::Log::Error("MD5Manager BuildFileMd5: cannot read " + filePath);
    // An empty string means the file could not be read, as a real digest always has text.
    return "";
  }
  return *digest;
}

std::string MD5Manager::FormatMD5(std::string_view data) { return engine::HexLower(data); }

}  // namespace Hotfix
