/*
 * Checks how AppPaths chooses its data and content folders, and how folder names, paths and URLs
 * are formed for each Platform value. The fixture tests set environment variables first, then ask
 * an AppPaths object or the static default for a path and compare it with the expected text. Those
 * variables belong to the whole process, so EnvGuard records the old values and restores them when
 * the fixture is destroyed. The tests of platform forms work on fixed strings instead of the
 * scratch folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/app_paths.h"

namespace {

namespace fs = std::filesystem;
using engine::AppPaths;
using engine::Platform;

// Sets environment variables for one test and puts the old values back afterwards.
class EnvGuard {
 public:
  // A null value unsets the variable. Remember has to run first, because it reads the value that
  // is about to be replaced.
  void Set(const char* name, const char* value) {
    Remember(name);
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvGuard() {
    // A saved nullopt means the variable did not exist before, so it is unset again rather than
    // left behind with some value.
    for (auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }

 private:
  void Remember(const char* name) {
    // The first record for a name wins. The XDG loop sets the same variable four times, and
    // without this return a later value such as "/srv/xdg" would be recorded too and restored
    // last.
    for (auto& s : saved_) if (s.first == name) return;
    const char* old = std::getenv(name);
    // The old value is copied into a std::string because the pointer from getenv may stop being
    // valid once setenv changes the variable.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class AppPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folders;
    // remove_all clears leftovers from an earlier process with the same id.
    root_ = fs::temp_directory_path() / ("quillo-paths-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
  // GoogleTest builds a new fixture object per test, so the guard's destructor restores the
  // environment between tests, after TearDown.
  EnvGuard env_;
};

TEST_F(AppPathsTest, DataFolderOverrideWinsAndIsCreatedOnDemand) {
  env_.Set("XDG_DATA_HOME", (root_ / "xdg").c_str());
  AppPaths paths;
  const std::string wanted = (root_ / "custom" / "data").string();
  // The slash added here must be gone from the answer of DataFolder.
  paths.SetDataFolder(wanted + "/");
  // Setting the folder creates nothing; the DataFolder call below does. This check therefore has
  // to come before it.
  EXPECT_FALSE(fs::exists(wanted));
  EXPECT_EQ(paths.DataFolder(), wanted);
  EXPECT_TRUE(fs::is_directory(wanted));
  EXPECT_EQ(*paths.DataPlatformPath(), wanted + "/Linux/");

  paths.SetDataFolder("");
  // With the override cleared, the folder follows XDG_DATA_HOME again, with "quillo" appended.
  EXPECT_EQ(paths.DataFolder(), (root_ / "xdg" / "quillo").string());
  EXPECT_TRUE(fs::is_directory(root_ / "xdg" / "quillo"));
}

TEST_F(AppPathsTest, DefaultDataFolderFollowsXdgThenHome) {
  const std::string home = (root_ / "home").string();
  env_.Set("HOME", home.c_str());
  struct Case {
    const char* xdg;
    std::string expected;
  };
  const Case cases[] = {
      {"/srv/xdg", "/srv/xdg/quillo"},
      {nullptr, home + "/.local/share/quillo"},
      {"", home + "/.local/share/quillo"},
      {"relative/xdg", home + "/.local/share/quillo"},  // relative XDG paths are ignored
  };
  for (const Case& c : cases) {
    env_.Set("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(AppPaths::DefaultDataFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
  // The loop leaves XDG_DATA_HOME at "relative/xdg", so this object falls back to HOME and the
  // folder it creates lies inside the scratch folder.
  AppPaths paths;
  EXPECT_EQ(paths.DataFolder(), home + "/.local/share/quillo");
  EXPECT_TRUE(fs::is_directory(home + "/.local/share/quillo"));
}

TEST_F(AppPathsTest, ContentRootFromEnvironmentThenBuildDefault) {
  env_.Set("QUILLO_CONTENT_DIR", root_.c_str());
  AppPaths fromEnv;
  EXPECT_EQ(fromEnv.ContentRoot(), root_.string());
  EXPECT_EQ(fromEnv.DataPath(), root_.string());
  EXPECT_EQ(fromEnv.PackagedFolder(), root_.string() + "/StreamingAssets");

  env_.Set("QUILLO_CONTENT_DIR", nullptr);
  // A new object is made after the variable changes, so the check holds whether the variable is
  // read at construction or on request.
  AppPaths fromBuild;
  // The bare name is a value fixed at compile time, while the quoted one above is the environment
  // variable.
  EXPECT_EQ(fromBuild.ContentRoot(), QUILLO_CONTENT_DIR);
  EXPECT_TRUE(fs::is_directory(fromBuild.PackagedFolder()));

  AppPaths set;
  set.SetContentRoot("/opt/quillo/content/");
  EXPECT_EQ(set.PackagedFolder(), "/opt/quillo/content/StreamingAssets");
}

TEST(Platforms, FolderNamesAndPathFormsPerPlatform) {
  struct Case {
    Platform platform;
    const char* name;
    std::optional<std::string> folder, dataPath, dataUrl, packagedUrl, packagedBase;
  };
  const std::string d = "/data/app", p = "/pkg";
  const Case cases[] = {
      {Platform::Android, "Android", "Android/", d + "/Android/", "file:///" + d + "/Android/", p + "/Android/", p + "/"},
      {Platform::IPhone, "IPhone", "IOS/", d + "/IOS/", "file://" + d + "/IOS/", "file://" + p + "/IOS/",
       "file://" + p + "/"},
      {Platform::WindowsEditor, "WindowsEditor", "Windows/", d + "/Windows/", d + "/Windows/", p + "/Windows/", p + "/"},
      {Platform::WindowsPlayer, "WindowsPlayer", "Windows/", d + "/Windows/", d + "/Windows/", p + "/Windows/", p + "/"},
      {Platform::OSXEditor, "OSXEditor", "OSX/", d + "/OSX/", "file://" + d + "/OSX/", "file://" + p + "/OSX/",
       "file://" + p + "/"},
      {Platform::OSXPlayer, "OSXPlayer", "OSX/", d + "/OSX/", "file://" + d + "/OSX/", "file://" + p + "/OSX/",
       "file://" + p + "/"},
      {Platform::Linux, "Linux", "Linux/", d + "/Linux/", d + "/Linux/", p + "/Linux/", p + "/"},
      {Platform::Other, "Other", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(engine::PlatformName(c.platform), c.name);
    EXPECT_EQ(engine::ParsePlatform(c.name), c.platform);
    EXPECT_EQ(engine::PlatformFolder(c.platform), c.folder);
    EXPECT_EQ(engine::DataPlatformPath(c.platform, d), c.dataPath);
    EXPECT_EQ(engine::DataPlatformUrl(c.platform, d), c.dataUrl);
    EXPECT_EQ(engine::PackagedPlatformUrl(c.platform, p), c.packagedUrl);
    EXPECT_EQ(engine::PackagedBaseUrl(c.platform, p), c.packagedBase);
  }
  // Names are matched with their case: "Linux" parses, "linux" does not.
  EXPECT_EQ(engine::ParsePlatform("linux"), std::nullopt);
}

TEST(Platforms, CurrentPlatformIsASettingThePathsFollow) {
  AppPaths paths;
  EXPECT_EQ(paths.GetPlatform(), Platform::Linux);
  paths.SetContentRoot("/c");
  paths.SetPlatform(Platform::IPhone);
  EXPECT_EQ(paths.PlatformFolder(), "IOS/");
  EXPECT_EQ(paths.PackagedPlatformUrl(), "file:///c/StreamingAssets/IOS/");
  paths.SetPlatform(Platform::Other);
  EXPECT_EQ(paths.PackagedBaseUrl(), std::nullopt);
}

}  // namespace
