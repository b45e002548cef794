/*
 * Packs each visible subfolder of the source into an archive and lists the results in two
 * manifests. For each folder, Build has Collect check the files and fill a writer, writes the
 * archive, opens it again, and takes digest and size from the file on disk. A folder that fails is
 * recorded and skipped, so one run reports the problems of all folders. The manifests come last
 * and only if every archive succeeded, so they never list a partial set.
 */
#include "tools/bundle/bundle_builder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/assets.h"
#include "engine/json/json.h"

namespace quillo::bundle {

namespace {
namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, and calling str() on the moved stream hands
// over its buffer without a copy.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

// Expects a path relative to the archive's folder. With a full path, a source under a directory
// such as ".work" would count as hidden entirely. One dotted part is enough, so ".git/config" is
// left out.
bool Hidden(const fs::path& relative) {
  for (const fs::path& part : relative)
    if (part.string().starts_with('.')) return true;
  return false;
}

// One archive's entries from its folder; errors name the file.
bool Collect(const fs::path& folder, const std::string& name, engine::ArchiveWriter& writer,
             std::vector<std::string>& errors) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && !Hidden(fs::relative(entry.path(), folder))) files.push_back(entry.path());
  // Directory iteration has no fixed order. Sorting adds the entries in the same order each time,
  // so the order alone can't change the archive's MD5.
  std::sort(files.begin(), files.end());

  bool ok = true;
  bool hasIndex = false;
  for (const fs::path& file : files) {
    // Forward slashes on every platform, so entry names don't depend on where the archive was
    // built.
    const std::string relative = fs::relative(file, folder).generic_string();
    std::string bytes = ReadAll(file);
    // The byte order mark is skipped for the check only; the archive gets the file's bytes
    // unchanged.
    if (file.extension() == ".json" &&
        nlohmann::json::parse(engine::json::StripBom(bytes), nullptr, false).is_discarded()) {
      errors.push_back(file.string() + ": not valid JSON");
      ok = false;
      continue;
    }
    hasIndex = hasIndex || relative == engine::kArchiveIndexEntry;
    // Add stands before "&& ok" so that it still runs after an earlier failure.
    ok = writer.Add(relative, std::move(bytes)) && ok;
  }
  // Without an index.json the main object is the template named after the folder: "Hero" needs
  // Hero.json at its top. With one, SetMain is not called.
  if (!hasIndex) {
    if (!fs::exists(folder / (name + ".json"))) {
      errors.push_back(folder.string() + ": no main template " + name + ".json and no index.json naming one");
      return false;
    }
    writer.SetMain(name);
  }
  return ok;
}

bool WriteText(const fs::path& file, const std::string& text, std::vector<std::string>& errors) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Buffered text may reach the disk only here, so the stream is tested after closing and not
  // before.
  out.close();
  if (!out) errors.push_back("cannot write " + file.string());
  return static_cast<bool>(out);
}
}  // namespace

BuildResult Build(const BuildOptions& options) {
  BuildResult result;
  std::optional<std::string> platformFolder = engine::PlatformFolder(options.platform);
  if (!platformFolder) {
    result.errors.push_back("platform " + std::string(engine::PlatformName(options.platform)) + " has no folder");
    return result;
  }
  std::error_code ec;
  if (!fs::is_directory(options.source, ec)) {
    result.errors.push_back("no bundle folder " + options.source);
    return result;
  }
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(options.source))
    if (entry.is_directory() && !entry.path().filename().string().starts_with('.')) folders.push_back(entry.path());
  // Also gives result.archives, and with it the manifest, its order by name.
  std::sort(folders.begin(), folders.end());

  const fs::path out(options.out);
  const fs::path archiveFolder = out / *platformFolder;
  fs::create_directories(archiveFolder, ec);
  bool ok = true;
  for (const fs::path& folder : folders) {
    const std::string name = folder.filename().string();
    engine::ArchiveWriter writer;
    if (!Collect(folder, name, writer, result.errors)) {
      ok = false;
      continue;
    }
    const fs::path file = archiveFolder / (name + ".assetbundle");
    if (!writer.WriteFile(file.string())) {
      result.errors.push_back("cannot write " + file.string());
      ok = false;
      continue;
    }
    // What was written must open as the game will open it.
    std::string why;
    if (!engine::Archive::FromFile(file.string(), &why)) {
      result.errors.push_back(file.string() + ": " + why);
      ok = false;
      continue;
    }
    // The digest is taken from the written file, not from the bytes in memory.
    std::optional<std::string> md5 = engine::FileMd5Hex(file.string());
    const uintmax_t size = fs::file_size(file, ec);
    // The manifest holds the size as int32_t, so an archive above 2147483647 bytes is refused and
    // the cast below can't overflow.
    if (!md5 || ec || size > uintmax_t(std::numeric_limits<int32_t>::max())) {
      result.errors.push_back(file.string() + ": cannot take its digest and size");
      ok = false;
      continue;
    }
    result.archives.push_back({name, *md5, static_cast<int32_t>(size)});
  }
  if (!ok) return result;

  if (!WriteText(out / "ResInfoJson.txt", Hotfix::WriteResManifest(result.archives, true), result.errors)) return result;
  std::string message;
  // Version.txt is written after the resource list, so a new version number never appears before
  // the list it belongs to.
  if (!Hotfix::VersionHandle::SaveVersionFile((out / "Version.txt").string(), options.version, options.project, message)) {
    result.errors.push_back(message);
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace quillo::bundle
