/*
 * Turns the bytes of a zip into an in-memory map from normalized path to content, and answers
 * lookups from that map with the zip already closed. FromFile hands its bytes to FromBytes, which
 * runs ReadEntries and then ReadIndex and gives out an archive only if both succeed, so a partly
 * read one never reaches a caller. Entry names and the paths given to lookups go through the same
 * NormalizeArchivePath, which is what lets them match. Objects are loaded through Templates under
 * a key that carries the archive's id.
 */
#include "engine/assets/archive.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/zip_library.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

using assets_detail::Zip;

namespace {

// Far above any real archive; stops a small zip from claiming gigabytes.
constexpr uint64_t kMaxTotalBytes = uint64_t(1) << 30;
// Tested against the size the directory claims, before anything is inflated; an entry of exactly
// this size still passes.
constexpr uint64_t kMaxEntryBytes = uint64_t(256) << 20;
constexpr zip_int64_t kMaxEntries = 100000;

// Copies the text, because libzip owns it and releases it with the error; callers must take it
// before error_fini or fclose.
std::string ZipErrorText(zip_error_t* error) { return Zip().error_strerror(error); }

// Works byte by byte; the cast to unsigned char is needed because tolower is undefined for
// negative char values.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The result includes the dot and is a view into the argument. A dot before the last slash belongs
// to a folder: "a.b/c" has no extension, "a/b.tar.gz" gives ".gz".
std::string_view Extension(std::string_view path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return path.substr(dot);
}

// Drops the folders and only the last extension: "ui/Main.prefab.json" gives "Main.prefab".
std::string_view Stem(std::string_view path) {
  size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// Judges by extension alone, in any letter case. The index entry is JSON too but is kept out of
// Object, while Bytes accepts every entry, the index included.
bool IsKind(std::string_view path, AssetKind kind) {
  const std::string ext = Lower(Extension(path));
  switch (kind) {
    case AssetKind::Object: return ext == ".json" && path != kArchiveIndexEntry;
    case AssetKind::Texture: return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
    case AssetKind::Text: return ext == ".txt" || ext == ".csv" || ext == ".xml" || ext == ".lua" || ext == ".bytes";
    case AssetKind::Bytes: return true;
  }
  return false;
}

// Reads one entry as it is inflated, a piece at a time, so that memory follows the bytes
// that really arrive and not the size the directory claims; the last read reaches the end,
// where libzip compares the stored checksum.
bool ReadEntry(zip_t* zip, zip_uint64_t index, zip_uint64_t claimed, std::string& bytes, std::string& error) {
  zip_file_t* file = Zip().fopen_index(zip, index, 0);
  if (!file) {
    error = std::string("cannot be read: ") + ZipErrorText(Zip().get_error(zip));
    return false;
  }
  char piece[64 * 1024];
  zip_int64_t got = 0;
  while ((got = Zip().fread(file, piece, sizeof piece)) > 0) {
    // Checked before the append, so the buffer never outgrows the claim. Leaving here keeps got
    // above zero, which the test after the loop reports as damage.
    if (bytes.size() + static_cast<size_t>(got) > claimed) break;  // more than the directory says
    bytes.append(piece, static_cast<size_t>(got));
  }
  // Fetched before fclose, which frees the file together with its error.
  const std::string fileError = got < 0 ? ZipErrorText(Zip().file_get_error(file)) : "";
  Zip().fclose(file);
  // Catches three cases: a read error (got below 0), more data than claimed (got above 0) and data
  // that ended early (size differs).
  if (got != 0 || bytes.size() != claimed) {
    error = "is damaged" + (fileError.empty() ? std::string() : ": " + fileError);
    return false;
  }
  return true;
}

// Reads every entry of an open zip into the map, or says why not.
bool ReadEntries(zip_t* zip, std::map<std::string, std::string>& entries, std::string& error) {
  zip_int64_t count = Zip().get_num_entries(zip, 0);
  if (count > kMaxEntries) {
    error = "too many entries (" + std::to_string(count) + ")";
    return false;
  }
  uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (Zip().stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0) {
      error = ZipErrorText(Zip().get_error(zip));
      return false;
    }
    // A missing name becomes empty, which normalization refuses, so one nameless entry fails the
    // whole archive.
    std::string_view name = st.name ? st.name : "";
    // Folder entries are checked but not stored. One that names nothing, such as "/" or "./", is
    // refused as well.
    if (name.ends_with('/')) {
      if (!NormalizeArchivePath(name.substr(0, name.size() - 1))) {
        error = "folder entry '" + std::string(name) + "' leaves the archive";
        return false;
      }
      continue;
    }
    std::optional<std::string> path = NormalizeArchivePath(name);
    if (!path) {
      error = "entry '" + std::string(name) + "' leaves the archive";
      return false;
    }
    total += st.size;
    if (total > kMaxTotalBytes) {
      error = "content larger than " + std::to_string(kMaxTotalBytes) + " bytes";
      return false;
    }
    // Also backs up the total above: a claim large enough to wrap the 64-bit sum is far over this
    // limit and is refused here.
    if (st.size > kMaxEntryBytes) {
      error = "entry '" + *path + "' claims " + std::to_string(st.size) + " bytes, more than " +
              std::to_string(kMaxEntryBytes);
      return false;
    }
    // Two entries naming one path ("a/b" and "a/./b") would leave which one counts to chance.
    if (entries.contains(*path)) {
      error = "entry '" + *path + "' appears twice";
      return false;
    }
    std::string bytes;
    if (!ReadEntry(zip, static_cast<zip_uint64_t>(i), st.size, bytes, error)) {
      // ReadEntry's text starts with its verb, so the two join into "entry 'a' is damaged".
      error = "entry '" + *path + "' " + error;
      return false;
    }
    entries.emplace(*path, std::move(bytes));
  }
  return true;
}

// The main object's path from the index, checked against the entries.
bool ReadIndex(const std::map<std::string, std::string>& entries, std::string& main, std::string& error) {
  auto it = entries.find(std::string(kArchiveIndexEntry));
  if (it == entries.end()) {
    error = "no index entry '" + std::string(kArchiveIndexEntry) + "' naming the main object";
    return false;
  }
  // With exceptions switched off, bad JSON comes back as a discarded value, which has to be tested
  // before the other checks.
  nlohmann::json index = nlohmann::json::parse(it->second, nullptr, false);
  if (index.is_discarded() || !index.is_object() || !index.contains("main") || !index["main"].is_string()) {
    error = "index entry is not an object with a \"main\" text";
    return false;
  }
  std::optional<std::string> path = NormalizeArchivePath(index["main"].get<std::string>());
  if (!path) {
    error = "main object path '" + index["main"].get<std::string>() + "' leaves the archive";
    return false;
  }
  // The index names the main object without its extension: "ui/Main" needs an entry
  // "ui/Main.json".
  if (!entries.contains(*path + ".json")) {
    error = "main object '" + *path + "' has no template '" + *path + ".json'";
    return false;
  }
  main = *path;
  return true;
}

}  // namespace

// Drops empty and "." segments, so "a//b/./c" becomes "a/b/c". Any ".." is refused, even in
// "a/../b", which would stay inside. Letter case is kept, and a path with nothing left gives
// nullopt.
std::optional<std::string> NormalizeArchivePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return std::nullopt;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return std::nullopt;
  if (path.size() >= 2 && path[1] == ':') return std::nullopt;  // "C:..."
  std::string out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    if (segment == "..") return std::nullopt;
    if (!segment.empty() && segment != ".") {
      if (!out.empty()) out += '/';
      out += segment;
    }
    start = end + 1;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

ArchiveRef Archive::FromBytes(std::string bytes, const std::string& label, std::string* errorOut) {
  std::string error;
  auto fail = [&](std::string why) -> ArchiveRef {
    Log::Warning("Archive " + label + " cannot be opened: " + why);
    if (errorOut) *errorOut = std::move(why);
    return nullptr;
  };
  if (bytes.empty()) return fail("no bytes");
  if (!assets_detail::LoadZip(&error)) return fail(error);

  zip_error_t zerr;
  Zip().error_init(&zerr);
  // The 0 leaves ownership with us: libzip reads the buffer in place, so bytes must stay alive and
  // unchanged until the zip is discarded.
  zip_source_t* source = Zip().source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
  if (!source) {
    std::string why = ZipErrorText(&zerr);
    Zip().error_fini(&zerr);
    return fail(why);
  }
  zip_t* zip = Zip().open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
  if (!zip) {
    std::string why = "not a zip archive (" + ZipErrorText(&zerr) + ")";
    // A failed open does not take over the source, so it is freed here; after a successful open it
    // belongs to the zip.
    Zip().source_free(source);
    Zip().error_fini(&zerr);
    return fail(why);
  }
  Zip().error_fini(&zerr);

  ArchiveRef archive(new Archive());
  bool read = ReadEntries(zip, archive->entries_, error);
  Zip().discard(zip);  // also frees the source; the bytes are ours and read already
  if (!read) return fail(error);
  if (!ReadIndex(archive->entries_, archive->main_, error)) return fail(error);

  // Shared by all archives in the process and atomic, so ids stay distinct across threads.
  // Archives that failed above use none up.
  static std::atomic<uint64_t> nextId{1};
  archive->id_ = nextId++;
  archive->label_ = label;
  return archive;
}

ArchiveRef Archive::FromFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning("Archive " + path + " cannot be opened: no such file");
    if (error) *error = "no such file";
    return nullptr;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return FromBytes(std::move(bytes).str(), path, error);
}

// Sorted by path, since the map is, and includes the index entry.
std::vector<std::string> Archive::EntryPaths() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& [path, bytes] : entries_) out.push_back(path);
  return out;
}

bool Archive::Contains(std::string_view path) const {
  std::optional<std::string> p = NormalizeArchivePath(path);
  return p && entries_.contains(*p);
}

// A path that leaves the archive is logged as an error, while one that is merely absent gives
// nullopt silently. The content is returned as a copy.
std::optional<std::string> Archive::Read(std::string_view path) const {
  std::optional<std::string> p = NormalizeArchivePath(path);
  if (!p) {
    Log::Error("Archive " + label_ + ": refused the path '" + std::string(path) + "', it leaves the archive");
    return std::nullopt;
  }
  auto it = entries_.find(*p);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

// Tries the exact path, then the path without its extension, then the bare file name in any folder
// and letter case. With "a/Icon.png" and "b/icon.png", the texture "b/icon" matches in the second
// step, but "ICON" reaches the third and gets "a/Icon.png", the first in map order.
std::optional<std::string> Archive::Find(std::string_view name, AssetKind kind) const {
  std::optional<std::string> exact = NormalizeArchivePath(name);
  if (!exact) return std::nullopt;
  if (entries_.contains(*exact) && IsKind(*exact, kind)) return exact;
  for (const auto& [path, bytes] : entries_) {
    if (!IsKind(path, kind)) continue;
    std::string_view withoutExt = std::string_view(path).substr(0, path.size() - Extension(path).size());
    if (withoutExt == *exact) return path;
  }
  const std::string wanted = Lower(Stem(*exact));
  for (const auto& [path, bytes] : entries_)
    if (IsKind(path, kind) && Lower(Stem(path)) == wanted) return path;
  return std::nullopt;
}

SceneObject* Archive::LoadTemplate(Templates& templates, const std::string& path) const {
  // The id keeps equal paths in different archives apart: archive 3 uses "archive#3:ui/Main".
  return templates.LoadFrom(*this, path, "archive#" + std::to_string(id_) + ":" + path);
}

SceneObject* Archive::LoadMain(Templates& templates) const { return LoadTemplate(templates, main_); }

SceneObject* Archive::LoadObject(Templates& templates, std::string_view name) const {
  std::optional<std::string> entry = Find(name, AssetKind::Object);
  if (!entry) return nullptr;
  // The extension is cut off because template paths go without it; ReadTemplate appends ".json"
  // itself.
  return LoadTemplate(templates, entry->substr(0, entry->size() - Extension(*entry).size()));
}

SceneObject* Archive::InstantiateMain(Engine& engine, Vec3 position, Quat rotation, Transform* parent) const {
  SceneObject* main = LoadMain(engine.GetTemplates());
  if (!main) return nullptr;
  return engine.GetScene().Instantiate(*main, position, rotation, parent);
}

std::optional<std::string> Archive::LoadAsset(std::string_view name, AssetKind kind) const {
  std::optional<std::string> entry = Find(name, kind);
  if (!entry) return std::nullopt;
  // Find returns only keys of this map, so at() cannot throw here.
  return entries_.at(*entry);
}

std::optional<std::string> Archive::ReadTemplate(std::string_view path) const {
  std::optional<std::string> p = NormalizeArchivePath(path);
  if (!p) {
    Log::Error("Archive " + label_ + ": refused the template path '" + std::string(path) + "', it leaves the archive");
    return std::nullopt;
  }
  auto it = entries_.find(*p + ".json");
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

// Builds text only; the path is neither normalized nor looked up.
std::string Archive::Describe(std::string_view path) const { return label_ + ":" + std::string(path) + ".json"; }

}  // namespace engine
