/*
 * Runs the Lua host on real script files: a test writes its modules into a scripts folder, adds
 * the host to a scene object, lets frames pass, then reads Lua globals and the log. Scripts have
 * to be written before the host is added, because the main module runs while the component is
 * being added. The data and scripts folders are process-wide settings, made by the fixture's
 * constructor and undone by its destructor. The harness advances 0.02 s a frame, which ties frame
 * counts to physics steps and to the one-second limit on repeated errors. The last test converts
 * script text directly, without a host.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/app_paths.h"
#include "harness.h"
#include "hotfix/custom_my_loader.h"
#include "hotfix/main_lua_enter.h"

namespace {
using engine::LogLevel;
using engine::LuaValue;
using Hotfix::MainLuaEnter;
namespace fs = std::filesystem;

// A scripts folder of the given files, a harness, and the host on an object of the scene.
class MainLuaEnterTest : public ::testing::Test {
 protected:
  MainLuaEnterTest() {
    engine::AppPaths::Get().SetDataFolder(h.DataDir().string());
    MainLuaEnter::SetScriptsFolder((h.DataDir() / "ScriptsLua").string());
  }
  ~MainLuaEnterTest() override {
    MainLuaEnter::SetScriptsFolder("");
    engine::AppPaths::Get().SetDataFolder("");
  }

  // Binary mode keeps byte order marks and zero bytes as given. The stream is a temporary, so the
  // file is closed before the host can read it.
  void Write(const std::string& name, const std::string& bytes) {
    fs::create_directories(h.DataDir() / "ScriptsLua");
    std::ofstream(h.DataDir() / "ScriptsLua" / name, std::ios::binary) << bytes;
  }
  // Globals set by the main module can be read as soon as this returns, with no frame in between.
  // The reference is good only until the host's object is destroyed.
  MainLuaEnter& Start() {
    host = h.Scene().CreateObject("LuaEnter")->AddComponent<MainLuaEnter>();
    return *host;
  }
  LuaValue Global(const char* name) { return host->luaEnv->GetGlobal(name); }

  quillo::test::Harness h{0.02f};  // one physics step a frame
  engine::Ref<MainLuaEnter> host;
};

const char* kCounters = R"(
  Frames, Steps, Lates = 0, 0, 0
  function Update() Frames = Frames + 1 end
  function FixedUpdate() Steps = Steps + 1 end
  function LastUpdate() Lates = Lates + 1 end
)";

TEST_F(MainLuaEnterTest, TheThreeTicksCallTheirGlobalsAndAMissingOneDoesNothing) {
  Write("MainMono.lua", kCounters);
  Start();
  h.Frames(10);
  EXPECT_EQ(Global("Frames"), LuaValue(int64_t{10}));
  EXPECT_EQ(Global("Lates"), LuaValue(int64_t{10}));
  // Physics steps follow accumulated time, not frames, so ten frames of 0.02 s may give nine or
  // ten steps. The get throws if the global is not an integer.
  int64_t steps = std::get<int64_t>(Global("Steps"));
  EXPECT_GE(steps, 9);
  EXPECT_LE(steps, 10);
  EXPECT_EQ(h.Count(LogLevel::Error), 0);
}

TEST_F(MainLuaEnterTest, OnlyUpdateDefinedBindsOnlyTheFrameTick) {
  Write("MainMono.lua", "Frames = 0 function Update() Frames = Frames + 1 end");
  MainLuaEnter& enter = Start();
  h.Frames(3);
  EXPECT_TRUE(enter.m_LuaActionUpdate);
  EXPECT_FALSE(enter.m_LuaActionFixedUpdate);
  EXPECT_FALSE(enter.m_LuaActionLastUpdate);
  EXPECT_EQ(Global("Frames"), LuaValue(int64_t{3}));
  EXPECT_EQ(h.Count(LogLevel::Error), 0);
}

TEST_F(MainLuaEnterTest, ModulesComeFromTheSameFolderWhateverMarkTheyWereSavedWith) {
  // util.lua in UTF-16 with its mark, the main module with a UTF-8 mark.
  std::string utf16 = "\xFF\xFE";
  // Puts a zero byte after each ASCII character, which is its UTF-16 little-endian form: 'r'
  // becomes 72 00.
  for (char c : std::string("return { Name = 'util' }")) utf16 += std::string{c, '\0'};
  Write("util.lua", utf16);
  Write("MainMono.lua", "\xEF\xBB\xBF" "local util = require 'util'  Loaded = util.Name");
  Start();
  EXPECT_EQ(Global("Loaded"), LuaValue(std::string("util")));
  EXPECT_EQ(h.Count(LogLevel::Error), 0);
}

TEST_F(MainLuaEnterTest, AMissingOrBrokenMainModuleLeavesTheGameRunningWithoutTicks) {
  struct Case { const char* file; const char* logged; };
  // The last two scripts define Update before they go wrong, so a host that bound whatever it
  // found would fail the check below. The first case has no file at all.
  const Case cases[] = {
      {nullptr, "module 'MainMono' not found"},
      {"function Update() end  local x = = 1", "MainMono.lua:1: unexpected symbol"},
      {"function Update() end  error('no balloons today')", "MainMono.lua:1: no balloons today"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    fs::remove_all(h.DataDir() / "ScriptsLua");
    if (c.file) Write("MainMono.lua", c.file);
    h.ClearLogs();
    MainLuaEnter& enter = Start();
    h.Frames(2);
    EXPECT_FALSE(enter.m_LuaActionUpdate) << "a set-up that failed binds nothing";
    ASSERT_EQ(h.Count(LogLevel::Error, c.logged), 1);
    for (const auto& line : h.Logs()) {
      if (line.level != LogLevel::Error) continue;
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(line.message.rfind("Unhandled Exception: LuaScriptException: ", 0), 0u) << line.message;
      EXPECT_NE(line.message.find("stack traceback:"), std::string::npos) << line.message;
    }
    // The old host goes before the next case adds its own, so two never run side by side.
    h.Scene().Destroy(&host->GetObject());
    h.Frames(1);
  }
}

TEST_F(MainLuaEnterTest, ATickThatRaisesIsLoggedOncePerMessageASecondAndCalledAgain) {
  Write("MainMono.lua", R"(
    Calls = 0
    function Update()
      Calls = Calls + 1
      if Calls % 2 == 0 then error('even frame') else error('odd frame') end
    end
  )");
  Start();
  h.Frames(50);  // one second at 0.02 s a frame
  // All 50 calls raised, 25 with each message, yet each message is logged once: the limit counts
  // per message, and an error does not unbind the tick.
  EXPECT_EQ(Global("Calls"), LuaValue(int64_t{50}));
  EXPECT_EQ(h.Count(LogLevel::Error, "MainMono.lua:5: even frame"), 1);
  EXPECT_EQ(h.Count(LogLevel::Error, "MainMono.lua:5: odd frame"), 1);
  h.Frames(50);
  EXPECT_EQ(h.Count(LogLevel::Error, "even frame"), 2) << "logged again after a second";
  EXPECT_EQ(h.Count(LogLevel::Error, "odd frame"), 2);
}

TEST_F(MainLuaEnterTest, AnEndlessLoopInATickIsStoppedAndTheGameRunsOn) {
  Write("MainMono.lua", "Calls = 0 function Update() Calls = Calls + 1 while true do end end");
  Start();
  h.Frames(3);
  // The counter goes up before the loop, so 3 means each frame entered the tick again after the
  // last one was cut off.
  EXPECT_EQ(Global("Calls"), LuaValue(int64_t{3}));
  EXPECT_EQ(h.Count(LogLevel::Error, "ran longer than its time budget"), 1);
}

TEST_F(MainLuaEnterTest, TheScriptApiIsInPlaceBeforeTheMainModuleRuns) {
  // Static, because the registered function outlives this test and must not refer to a local on
  // its stack.
  static int apiCalls = 0;
  MainLuaEnter::AddScriptApi([](engine::LuaEnv& env, engine::Component&) {
    env.SetFunction("HostTest.Ping", [](const engine::LuaValues&, engine::LuaValues& out) {
      ++apiCalls;
      out.emplace_back(std::string("pong"));
    });
  });
  Write("MainMono.lua", "Answer = HostTest.Ping()");
  Start();
  EXPECT_EQ(Global("Answer"), LuaValue(std::string("pong")));
  EXPECT_EQ(apiCalls, 1);
}

TEST(ScriptTextTest, EveryMarkReadsAsUtf8) {
  // The literals are split after a mark because a hex escape would swallow a following "a" as
  // another digit, and the lengths are given because the text holds zero bytes. The pair D83D DE00
  // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, four bytes in UTF-8.
  const std::map<std::string, std::string> cases = {
      {"\xEF\xBB\xBF" "a = '\xE2\x82\xAC'", "a = '\xE2\x82\xAC'"},  // UTF-8 mark dropped, euro sign kept
      {std::string("\xFF\xFE" "a\0=\0\xAC\x20", 8), "a=\xE2\x82\xAC"},      // UTF-16 little end
      {std::string("\xFE\xFF\0a\xD8\x3D\xDE\x00", 8), "a\xF0\x9F\x98\x80"},  // UTF-16 big end, a pair
      {"plain", "plain"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(Hotfix::ScriptTextToUtf8(bytes), text);
  EXPECT_FALSE(Hotfix::CustomMyLoader("/nonexistent-quillo-folder", "MainMono"));
}

}  // namespace
