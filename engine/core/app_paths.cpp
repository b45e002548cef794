/*
 * Works out where content and saved data live, and how their paths are written for each platform.
 * The free functions are pure lookups in one table, kPlatforms, joined with the folder they are
 * given. AppPaths holds the state: it resolves the content root once and remembers it, while the
 * data folder is worked out on every call and created when it differs from the last one created.
 */
#include "engine/core/app_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct PlatformInfo {
  Platform platform;   // the platform
  const char* name;    // its name in logs and flags
  const char* folder;  // its archive folder, null when it has none
  const char* dataUrlPrefix;      // before the data folder in fetch URLs
  const char* packagedUrlPrefix;  // before the packaged folder in fetch URLs
};

// Other must stay last, as Info falls back to the last row for a value not listed. Its null folder
// is what makes the path functions return nothing.
constexpr PlatformInfo kPlatforms[] = {
    {Platform::Android, "Android", "Android/", "file:///", ""},
    {Platform::IPhone, "IPhone", "IOS/", "file://", "file://"},
    {Platform::WindowsEditor, "WindowsEditor", "Windows/", "", ""},
    {Platform::WindowsPlayer, "WindowsPlayer", "Windows/", "", ""},
    {Platform::OSXEditor, "OSXEditor", "OSX/", "file://", "file://"},
    {Platform::OSXPlayer, "OSXPlayer", "OSX/", "file://", "file://"},
    {Platform::Linux, "Linux", "Linux/", "", ""},
    {Platform::Other, "Other", nullptr, "", ""},
};

const PlatformInfo& Info(Platform platform) {
  for (const PlatformInfo& info : kPlatforms)
    if (info.platform == platform) return info;
  return kPlatforms[std::size(kPlatforms) - 1];
}

std::string EnvText(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string HomeFolder() {
  std::string home = EnvText("HOME");
  if (!home.empty()) return home;
  // With HOME unset or empty, the user's passwd entry gives the folder; the result is empty if
  // that fails too.
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

fs::path ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // If the link can't be read, the working folder stands in for the executable's.
  return ec ? fs::current_path(ec) : exe.parent_path();
}

// From /opt/app/bin it tries /opt/app/bin/content, /opt/app/content, /opt/content and /content,
// and takes the first that is a folder.
std::string SearchContentUpward() {
  std::error_code ec;
  for (fs::path dir = ExecutableFolder(); !dir.empty(); dir = dir.parent_path()) {
    if (fs::is_directory(dir / "content", ec)) return (dir / "content").string();
    // The parent of the root is the root itself, so without this stop the loop would never end.
    if (dir == dir.root_path()) break;
  }
  return {};
}

// An installed game keeps its content in PREFIX/share/quillo beside PREFIX/games (or bin),
// wherever the prefix was moved to; it holds the scenes the game starts from.
std::string InstalledContent() {
  std::error_code ec;
  // For an executable in /opt/q/games this gives /opt/q/share/quillo. It counts only if it has a
  // Scenes folder; otherwise the search goes on to the next candidate.
  fs::path installed = ExecutableFolder().parent_path() / "share" / "quillo";
  return fs::is_directory(installed / "Scenes", ec) ? installed.string() : std::string();
}

std::string ResolveContentRoot() {
  std::string fromEnv = EnvText("QUILLO_CONTENT_DIR");
  if (!fromEnv.empty()) {
    std::error_code ec;
    if (!fs::is_directory(fromEnv, ec)) Log::Warning("AppPaths: QUILLO_CONTENT_DIR " + fromEnv + " is not a folder");
    // The variable's value is used even when it is not a folder, so a mistyped path shows up as a
    // warning and isn't hidden by content found elsewhere.
    return fromEnv;
  }
  if (std::string installed = InstalledContent(); !installed.empty()) return installed;
#ifdef QUILLO_DEFAULT_CONTENT_DIR
  {
    std::error_code ec;
    if (fs::is_directory(QUILLO_DEFAULT_CONTENT_DIR, ec)) return QUILLO_DEFAULT_CONTENT_DIR;
  }
#endif
  std::string found = SearchContentUpward();
  if (found.empty()) Log::Error("AppPaths: no content folder found (set QUILLO_CONTENT_DIR)");
  return found;
}

std::optional<std::string> WithFolder(Platform platform, const std::string& prefix, const std::string& base) {
  const PlatformInfo& info = Info(platform);
  if (!info.folder) return std::nullopt;
  return prefix + base + "/" + info.folder;
}

}  // namespace

const char* PlatformName(Platform platform) { return Info(platform).name; }

// The match is exact, including case: "Linux" is found, "linux" is not.
std::optional<Platform> ParsePlatform(std::string_view name) {
  for (const PlatformInfo& info : kPlatforms)
    if (name == info.name) return info.platform;
  return std::nullopt;
}

std::optional<std::string> PlatformFolder(Platform platform) {
  const char* folder = Info(platform).folder;
  return folder ? std::optional<std::string>(folder) : std::nullopt;
}

std::optional<std::string> DataPlatformPath(Platform platform, const std::string& data) {
  return WithFolder(platform, "", data);
}

std::optional<std::string> DataPlatformUrl(Platform platform, const std::string& data) {
  return WithFolder(platform, Info(platform).dataUrlPrefix, data);
}

std::optional<std::string> PackagedPlatformUrl(Platform platform, const std::string& packaged) {
  return WithFolder(platform, Info(platform).packagedUrlPrefix, packaged);
}

std::optional<std::string> PackagedBaseUrl(Platform platform, const std::string& packaged) {
  const PlatformInfo& info = Info(platform);
  // The folder is only tested, not added, so that Other returns nothing here as it does in the
  // other forms.
  if (!info.folder) return std::nullopt;
  return info.packagedUrlPrefix + packaged + "/";
}

AppPaths& AppPaths::Get() {
  static AppPaths* paths = new AppPaths();  // never destroyed: usable during exit
  return *paths;
}

std::string AppPaths::ContentRoot() {
  // An empty root counts as unresolved: after a failed search the next call searches and logs
  // again, and setting an empty root brings back the automatic search.
  if (contentRoot_.empty()) contentRoot_ = ResolveContentRoot();
  return contentRoot_;
}

// Trailing slashes are cut, so "/srv/x//" becomes "/srv/x", but a lone "/" is kept.
void AppPaths::SetContentRoot(const std::string& folder) {
  contentRoot_ = folder;
  while (contentRoot_.size() > 1 && contentRoot_.back() == '/') contentRoot_.pop_back();
}

std::string AppPaths::PackagedFolder() { return ContentRoot() + "/StreamingAssets"; }

std::string AppPaths::DefaultDataFolder() {
  // Relative XDG paths are invalid by the base-directory rules and are ignored.
  std::string xdg = EnvText("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') return xdg + "/quillo";
  return HomeFolder() + "/.local/share/quillo";
}

std::string AppPaths::DataFolder() {
  std::string folder = dataFolderOverride_.empty() ? DefaultDataFolder() : dataFolderOverride_;
  // Skips the disk when this folder was already created or found. Only success is remembered, so a
  // failed creation is tried again at the next call, and a new override gets its own folder made.
  if (folder == createdFolder_) return folder;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec)
    Log::Error("AppPaths: cannot create the data folder " + folder + ": " + ec.message());
  else
    createdFolder_ = folder;
  return folder;
}

void AppPaths::SetDataFolder(const std::string& folder) {
  // Callers append "/" + name, so a trailing separator would double up.
  dataFolderOverride_ = folder;
  while (dataFolderOverride_.size() > 1 && dataFolderOverride_.back() == '/') dataFolderOverride_.pop_back();
}

}  // namespace engine
