/*
 * Hosts the Lua environment of a scene object and forwards engine ticks to the functions its
 * scripts define. The scripts folder, the API list and the error log times are shared by all
 * hosts, so the folder and the APIs must be set before a host is created. InitLua builds the
 * environment and binds the ticks; from then on CallTick runs them and sends errors to
 * LogScriptError.
 */
#include "hotfix/main_lua_enter.h"

#include <map>
#include <vector>

#include "engine/core/app_paths.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/core/time.h"
#include "hotfix/custom_my_loader.h"

namespace Hotfix {
namespace {

constexpr double kErrorRepeatSeconds = 1.0;  // a tick error message is logged once per this

// A function-local static is built on first use, so it is ready even when called during another
// file's static initialisation.
std::string& ScriptsFolderOverride() {
  static std::string folder;
  return folder;
}

// Tick error message -> when it was last logged (unscaled seconds).
std::map<std::string, double>& ErrorsLogged() {
  static std::map<std::string, double> logged;
  return logged;
}

std::vector<MainLuaEnter::ScriptApi>& ScriptApis() {
  static std::vector<MainLuaEnter::ScriptApi> apis;
  return apis;
}

// The limits of the scripts, settings with defaults: "LuaTimeBudgetMs" (50) for each call
// into Lua and "LuaMemoryLimitMB" (64) for the whole environment.
engine::LuaLimits ScriptLimits() {
  const engine::SettingsStore& settings = engine::SettingsStore::Get();
  engine::LuaLimits limits;
  int budget = settings.GetInt("LuaTimeBudgetMs");
  int memory = settings.GetInt("LuaMemoryLimitMB");
  // Zero or negative settings leave the default in place.
  if (budget > 0) limits.timeBudget = std::chrono::milliseconds(budget);
  // Megabytes to bytes: 64 << 20 is 67108864. The cast comes before the shift so that large
  // settings are not shifted as a 32-bit int.
  if (memory > 0) limits.memoryLimit = static_cast<std::size_t>(memory) << 20;
  limits.fileFolder = engine::AppPaths::Get().DataFolder() + "/ScriptData";
  return limits;
}

}  // namespace

std::string LuaErrorLine(const engine::LuaScriptException& e) {
  std::string line = "Unhandled Exception: LuaScriptException: " + e.Message();
  if (!e.Traceback().empty()) line += "\n" + e.Traceback();
  return line;
}

std::optional<std::string> MainLuaEnter::CustomMyLoader(const std::string& fileName) {
  return Hotfix::CustomMyLoader(ScriptsFolder(), fileName);
}

std::string MainLuaEnter::ScriptsFolder() {
  const std::string& folder = ScriptsFolderOverride();
  return folder.empty() ? engine::AppPaths::Get().DataPath() + "/ScriptsLua" : folder;
}

void MainLuaEnter::SetScriptsFolder(std::string folder) { ScriptsFolderOverride() = std::move(folder); }

void MainLuaEnter::AddScriptApi(ScriptApi api) { ScriptApis().push_back(std::move(api)); }

void MainLuaEnter::OnCreate() { InitLua(); }

void MainLuaEnter::InitLua() {
  luaEnv = std::make_unique<engine::LuaEnv>(ScriptLimits());
  luaEnv->AddLoader(Hotfix::ModuleLoader(&MainLuaEnter::CustomMyLoader));
  // The loader and the APIs go in before the main module runs, since its top-level code may
  // already require modules or call the API.
  for (const ScriptApi& api : ScriptApis()) api(*luaEnv, *this);
  try {
    luaEnv->DoString("require 'MainMono'", "chunk");
  } catch (const engine::LuaScriptException& e) {
    engine::Log::Error(LuaErrorLine(e));
    engine::Log::Warning("MainLuaEnter: the game runs without script ticks (scripts are read from " + ScriptsFolder() + ")");
    // The tick functions stay unset, which makes CallTick return at once on every tick.
    return;
  }
  // Bound only after the main module has run, as running it is what defines these globals.
  m_LuaActionUpdate = luaEnv->GetFunction("Update");
  m_LuaActionFixedUpdate = luaEnv->GetFunction("FixedUpdate");
  m_LuaActionLastUpdate = luaEnv->GetFunction("LastUpdate");
}

void MainLuaEnter::OnFrame() { CallTick(m_LuaActionUpdate); }
void MainLuaEnter::OnPhysicsStep() { CallTick(m_LuaActionFixedUpdate); }
void MainLuaEnter::OnLateFrame() { CallTick(m_LuaActionLastUpdate); }

void MainLuaEnter::CallTick(const std::optional<engine::LuaFunction>& tick) {
  if (!tick) return;
  try {
    tick->Run();
  } catch (const engine::LuaScriptException& e) {
    LogScriptError(e);
  }
}

void LogScriptError(const engine::LuaScriptException& e) {
  std::map<std::string, double>& logged = ErrorsLogged();
  double now = engine::Time::UnscaledNow();
  // A new message is inserted with the current time and logged. A repeat is held back without
  // moving its time: logged at 10.0, it is silent at 10.4 and logged again at 11.0, even if it
  // fails every frame.
  auto [it, first] = logged.try_emplace(e.Message(), now);
  // The last test lets a message through when the clock reads earlier than the stored time,
  // instead of muting it until the clock catches up.
  if (!first && now - it->second < kErrorRepeatSeconds && now >= it->second) return;
  it->second = now;
  engine::Log::Error(LuaErrorLine(e));
  // Keeps messages with changing text from piling up: above 64 entries, those a second old or more
  // go. They no longer hold anything back, so no repeat is logged early.
  if (logged.size() > 64) std::erase_if(logged, [&](const auto& kv) { return now - kv.second >= kErrorRepeatSeconds; });
}

void RegisterMainLuaEnter() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::ComponentRegistry::Global().Register<MainLuaEnter>("Hotfix.MainLuaEnter");
}

}  // namespace Hotfix
