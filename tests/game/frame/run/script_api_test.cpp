// The scripting API from a script of its own, in the real game scene (as --scripts runs one).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/time.h"
#include "game/frame/main_manager.h"
#include "game/play/customs_handle.h"
#include "game_harness.h"
#include "hotfix/main_lua_enter.h"

namespace quillo::test {
namespace {
namespace fs = std::filesystem;

// A scripts folder holding one MainMono.lua, in use while it lives.
struct ScriptsFolder {
  // The random number keeps folders of test runs that share one temporary directory apart.
  explicit ScriptsFolder(const std::string& mainMono)
      : dir(fs::temp_directory_path() / ("quillo-scripts-" + std::to_string(std::random_device{}()))) {
    fs::create_directories(dir);
    // The unnamed stream closes at the end of this statement, so the script is fully on disk
    // before the folder is handed to the game.
    std::ofstream(dir / "MainMono.lua") << mainMono;
    Hotfix::MainLuaEnter::SetScriptsFolder(dir.string());
  }
  ~ScriptsFolder() {
    // The setting is global, so it is cleared here or later tests would look for scripts in a
    // deleted folder.
    Hotfix::MainLuaEnter::SetScriptsFolder("");
    fs::remove_all(dir);
  }
  fs::path dir;
};

class ScriptApiTest : public ::testing::Test {
 protected:
  // Declared before the harness: members are built in order and destroyed in reverse, so the
  // script exists before the game starts and goes only after it has ended. In the script, a -1 in
  // Fired would betray a cancelled timer that ran.
  ScriptsFolder scripts{R"(
    Fired = {}
    Quillo.After(0.5, function() Fired[#Fired + 1] = Quillo.GetTime() end)
    local cancelled = Quillo.After(0.2, function() Fired[#Fired + 1] = -1 end)
    Cancelled = Quillo.Cancel(cancelled)
    CancelledTwice = Quillo.Cancel(cancelled)
    function Check()
      Level, Map, Stars, Coins = Quillo.GetLevel(), Quillo.GetMap(), Quillo.GetStars(), Quillo.GetCoins()
      Effect = Quillo.ShowEffect("caidai", 0, 0, 0, 1)
      NoEffect = Quillo.ShowEffect("no such effect", 0, 0, 0)
      Text = Quillo.ShowTextEffect("Hello", 0, 1, 0)
      local ok, err = pcall(Quillo.ShowEffect, "caidai", "x")
      BadArgument = err
      local broken = Quillo.After(0, function() error("timer broke") end)
    end
  )"};
  GameHarness h;
  Hotfix::MainLuaEnter& Host() { return *h.Scene().Find("LuaEnter")->GetComponent<Hotfix::MainLuaEnter>(); }
  engine::LuaValue Global(const char* name) { return Host().luaEnv->GetGlobal(name); }
};

TEST_F(ScriptApiTest, ReadingsEffectsAndTimersWorkFromAScript) {
  h.Frames(1);
  // Past both 0.2 and 0.5 seconds, so the cancelled timer would have had its turn too.
  h.Seconds(0.6f);
  // The cancelled timer never ran; the other ran once, half a second in.
  EXPECT_EQ(Global("Cancelled"), engine::LuaValue(true));
  EXPECT_EQ(Global("CancelledTwice"), engine::LuaValue(false));
  // Global reads plain globals only, so Lua itself works out the table's length and first entry.
  Host().luaEnv->DoString("FiredCount = #Fired FiredAt = Fired[1]", "test");
  // The expected number is an int64_t because a LuaValue keeps integers and doubles as different
  // types.
  EXPECT_EQ(Global("FiredCount"), engine::LuaValue(int64_t{1}));
  EXPECT_NEAR(std::get<double>(Global("FiredAt")), 0.5, 0.05);

  // Check also leaves a zero-second timer behind, which raises in the frames run at the end.
  Host().luaEnv->GetFunction("Check")->Run();
  EXPECT_EQ(Global("Level"), engine::LuaValue(int64_t{proQuillo::MainManager::Instance().CH->CurLevel}));
  EXPECT_EQ(Global("Map"), engine::LuaValue(int64_t{0}));
  EXPECT_EQ(Global("Stars"), engine::LuaValue(int64_t{-1})) << "no level played yet";
  EXPECT_EQ(Global("Coins"), engine::LuaValue(int64_t{0}));
  EXPECT_EQ(Global("Effect"), engine::LuaValue(true));
  EXPECT_EQ(Global("NoEffect"), engine::LuaValue(false));
  EXPECT_EQ(Global("Text"), engine::LuaValue(true));
  EXPECT_NE(h.Scene().Find("Canvas/Tips/TextEffect"), nullptr);
  // The script's pcall turns the raised error into this string, so Check runs on to its last line.
  EXPECT_EQ(Global("BadArgument"), engine::LuaValue(std::string("Quillo.ShowEffect: argument 2 must be a number")));

  // A timer that raises is logged like a tick and the game goes on.
  h.Frames(2);
  // Exactly one error over two frames: a timer that raised is not run again.
  EXPECT_EQ(h.Count(engine::LogLevel::Error, "timer broke"), 1);
}

}  // namespace
}  // namespace quillo::test
