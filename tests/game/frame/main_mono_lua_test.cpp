// MainMono's second script host, which the game does not call.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/app_paths.h"
#include "game/frame/main_mono.h"
#include "harness.h"

namespace {
namespace fs = std::filesystem;

TEST(MainMonoLuaTest, InitLuaRunsTestLuaFromItsOwnFolderAndLogsWhenItIsMissing) {
  quillo::test::Harness h;
  // The content root is shared by the whole process, so it is kept here and put back in the last
  // line for the tests that follow.
  std::string content = engine::AppPaths::Get().ContentRoot();
  engine::AppPaths::Get().SetContentRoot(h.DataDir().string());
  auto* mono = h.Scene().CreateObject("MainMono")->AddComponent<proQuillo::MainMono>();

  mono->InitLua();
  EXPECT_EQ(h.Count(engine::LogLevel::Error, "module 'TestLua' not found"), 1);

  fs::create_directories(h.DataDir() / "Script" / "LuaScripts");
  // The script starts with a UTF-8 byte order mark, which loading has to cope with. The temporary
  // stream closes at the semicolon, so the text is on disk before InitLua runs.
  std::ofstream(h.DataDir() / "Script" / "LuaScripts" / "TestLua.lua") << "\xEF\xBB\xBF" "Ran = true";
  mono->InitLua();
  ASSERT_TRUE(mono->luaEnv);
  EXPECT_EQ(mono->luaEnv->GetGlobal("Ran"), engine::LuaValue(true));
  EXPECT_FALSE(mono->luaEnv->GetFunction("Update")) << "no ticks are bound";
  engine::AppPaths::Get().SetContentRoot(content);
}

}  // namespace
