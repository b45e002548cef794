#pragma once
// Where the game's files are: the content root (the application data path), the packaged
// read-only folder inside it (StreamingAssets), the writable per-app data folder, and the
// running platform with the per-platform folder and path forms that archives and manifests
// are found under.
//
// Content root, first that applies: SetContentRoot; env QUILLO_CONTENT_DIR; an installed
// game's ../share/quillo beside the executable's folder; the folder the build was configured
// with (QUILLO_DEFAULT_CONTENT_DIR) when it exists; the nearest folder named "content" at or
// above the executable's folder.
// Data folder: SetDataFolder (the --data-dir flag); else $XDG_DATA_HOME/quillo when that is
// an absolute path; else ~/.local/share/quillo. It is created when first asked for.
//
// The platform is a setting (Linux by default) so the game's per-platform paths can be
// exercised for every platform the content is published for. Paths are texts without a
// trailing separator, as callers append "/" + name to them. Set up on the main thread at start-up.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Platform { Android, IPhone, WindowsEditor, WindowsPlayer, OSXEditor, OSXPlayer, Linux, Other };

// "Android", "IPhone", "WindowsEditor", ... as the log and the command line spell them.
const char* PlatformName(Platform platform);
std::optional<Platform> ParsePlatform(std::string_view name);

// Per-platform folder forms. Each returns nothing for Platform::Other.
// "Android/", "IOS/", "Windows/" (editor and player), "OSX/" (editor and player), "Linux/".
std::optional<std::string> PlatformFolder(Platform platform);
// data + "/" + folder: the plain path archives are written to and loaded from synchronously.
std::optional<std::string> DataPlatformPath(Platform platform, const std::string& data);
// The same folder as a URL for fetches: "file://" before it on iPhone and macOS, "file:///"
// on Android (whose data path begins with "/"), the plain path on Windows and Linux.
std::optional<std::string> DataPlatformUrl(Platform platform, const std::string& data);
// packaged + "/" + folder as a URL: "file://" before it on iPhone and macOS; the path itself
// elsewhere (on Android the packaged folder is already a URL into the package).
std::optional<std::string> PackagedPlatformUrl(Platform platform, const std::string& packaged);
// packaged + "/" with the same URL rule: the root where the packaged manifests are.
std::optional<std::string> PackagedBaseUrl(Platform platform, const std::string& packaged);

class AppPaths {
 public:
  // The process-wide paths the game reads.
  static AppPaths& Get();

  // The content root; resolved on first use, empty (and logged) when none is found.
  std::string ContentRoot();
  void SetContentRoot(const std::string& folder);
  // The application data path: the content root itself.
  std::string DataPath() { return ContentRoot(); }
  // The packaged read-only folder: content root + "/StreamingAssets".
  std::string PackagedFolder();

  // The writable data folder, created on demand (a failure is logged; the path is returned).
  std::string DataFolder();
  // Overrides the data folder (the --data-dir flag); an empty text restores the default.
  void SetDataFolder(const std::string& folder);

  Platform GetPlatform() const { return platform_; }
  void SetPlatform(Platform platform) { platform_ = platform; }

  // The per-platform forms above for the current platform, data folder and packaged folder.
  std::optional<std::string> PlatformFolder() const { return engine::PlatformFolder(platform_); }
  std::optional<std::string> DataPlatformPath() { return engine::DataPlatformPath(platform_, DataFolder()); }
  std::optional<std::string> DataPlatformUrl() { return engine::DataPlatformUrl(platform_, DataFolder()); }
  std::optional<std::string> PackagedPlatformUrl() { return engine::PackagedPlatformUrl(platform_, PackagedFolder()); }
  std::optional<std::string> PackagedBaseUrl() { return engine::PackagedBaseUrl(platform_, PackagedFolder()); }

  // The default data folder from the environment, ignoring any override.
  static std::string DefaultDataFolder();

 private:
  std::string contentRoot_;              // resolved or set content root; empty until then
  std::string dataFolderOverride_;       // --data-dir, when given
  std::string createdFolder_;            // the data folder last created or found
  Platform platform_ = Platform::Linux;  // the platform the paths are built for
};

}  // namespace engine
