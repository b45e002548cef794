#pragma once
// MainLuaEnter: the scene component that hosts the game's Lua scripts. At creation it makes
// a script environment, lets require find modules as ".lua" files in the scripts folder,
// runs the main module "MainMono" and binds its global functions "Update", "FixedUpdate"
// and "LastUpdate", which it then calls on the frame, physics-step and late ticks.
//
// A missing or broken main module leaves the game running without script ticks; the error
// is logged with Lua's message and traceback. An error inside a tick is logged (each
// distinct message at most once a second) and the tick is called again next frame.
//
// The game puts its scripting API into every environment through AddScriptApi; this module
// knows nothing of the game.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/script/script.h"

namespace Hotfix {

class MainLuaEnter : public engine::Component {
 public:
  // Fills a new environment before the main module runs (functions, tables, values). The
  // host may own routines of the API (timers); they end with it.
  using ScriptApi = std::function<void(engine::LuaEnv& env, engine::Component& host)>;

  std::unique_ptr<engine::LuaEnv> luaEnv;                  // made at set-up; lives with the component
  std::optional<engine::LuaFunction> m_LuaActionFixedUpdate;  // the global "FixedUpdate"
  std::optional<engine::LuaFunction> m_LuaActionUpdate;       // the global "Update"
  std::optional<engine::LuaFunction> m_LuaActionLastUpdate;   // the global "LastUpdate"

  // The module loader: the file fileName + ".lua" of the scripts folder, as UTF-8 bytes.
  static std::optional<std::string> CustomMyLoader(const std::string& fileName);

  // The scripts folder: the application data path + "/ScriptsLua" unless set (--scripts).
  static std::string ScriptsFolder();
  // An empty folder restores the default.
  static void SetScriptsFolder(std::string folder);
  // Every environment made after this gets the API.
  static void AddScriptApi(ScriptApi api);

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnLateFrame() override;

 private:
  void InitLua();
  // Calls a bound tick; a Lua error is logged, not passed on.
  void CallTick(const std::optional<engine::LuaFunction>& tick);
};

// The error line the log gets for a Lua error: error level, message and traceback, in the
// form the crash reporter reads ("Unhandled Exception: LuaScriptException: ...").
std::string LuaErrorLine(const engine::LuaScriptException& e);

// Logs an error of a script called from the game (a tick, an event, a timer) at error level;
// each distinct message at most once a second, so a script failing every frame cannot flood
// the log.
void LogScriptError(const engine::LuaScriptException& e);

// Registers MainLuaEnter for scene files ("Hotfix.MainLuaEnter").
void RegisterMainLuaEnter();

}  // namespace Hotfix
