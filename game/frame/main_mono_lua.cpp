// MainMono's own script host set-up, which nothing calls (see InitLua).
#include "engine/core/app_paths.h"
#include "engine/core/log.h"
#include "game/frame/main_mono.h"
#include "hotfix/custom_my_loader.h"
#include "hotfix/main_lua_enter.h"

namespace proQuillo {

// Keeps the signature ModuleLoader is given below and fixes the folder that script names are
// looked up in.
std::optional<std::string> MainMono::CustomMyLoader(const std::string& fileName) {
  return Hotfix::CustomMyLoader(engine::AppPaths::Get().DataPath() + "/Script/LuaScripts", fileName);
}

void MainMono::InitLua() {
  luaEnv = std::make_shared<engine::LuaEnv>();
  // Added before DoString, because the require in that chunk needs a loader to find TestLua.
  luaEnv->AddLoader(Hotfix::ModuleLoader(&MainMono::CustomMyLoader));
  try {
    // A script error ends as a log line, and the environment stays in luaEnv.
    luaEnv->DoString("require 'TestLua'", "chunk");
  } catch (const engine::LuaScriptException& e) {
    engine::Log::Error(Hotfix::LuaErrorLine(e));
  }
}

}  // namespace proQuillo
