// The cost of the Lua scripts: the three ticks of the shipped scripts per frame against an
// empty frame, one call from C++ into Lua, the time-budget guard on a tight loop against a
// bare Lua state, and how late an endless loop is stopped after its budget.
// Prints name=value lines.
#include <lua.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/core/app_paths.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/script/script.h"
#include "game/frame/script_api.h"
#include "hotfix/main_lua_enter.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

double FrameUs(bool withScripts, int frames) {
  engine::Engine eng;
  eng.SetClock(std::make_unique<engine::FixedClock>(1.0f / 60));
  eng.SetTargetFrameRate(0);
  if (withScripts) eng.GetScene().CreateObject("LuaEnter")->AddComponent<Hotfix::MainLuaEnter>();
  eng.Run(120);  // warm up
  auto start = Clock::now();
  eng.Run(frames);
  return SecondsSince(start) * 1e6 / frames;
}

double CallNs(int calls) {
  engine::LuaEnv env;
  env.DoString("function Tick() end", "bench");
  engine::LuaFunction tick = *env.GetFunction("Tick");
  for (int i = 0; i < 1000; ++i) tick.Run();
  auto start = Clock::now();
  for (int i = 0; i < calls; ++i) tick.Run();
  return SecondsSince(start) * 1e9 / calls;
}

const char* kLoop = "local s = 0 for i = 1, 20000000 do s = s + i % 7 end return s";

// One run of the loop in a bare state, with an optional stock count hook.
double BareLoopSeconds(bool countHook) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  if (countHook) lua_sethook(L, [](lua_State*, lua_Debug*) {}, LUA_MASKCOUNT, 4096);
  auto start = Clock::now();
  luaL_dostring(L, kLoop);
  double seconds = SecondsSince(start);
  lua_close(L);
  return seconds;
}

struct LoopTimes {
  double bare = 1e9, guarded = 1e9, stockHook = 1e9;  // best of the runs, seconds
};

// The loop bare, under our time-budget guard and under a stock count hook, runs interleaved
// so that a busy spell of the machine hits all three alike; the best of each counts.
LoopTimes TimeLoops(int runs) {
  engine::LuaLimits limits;
  limits.timeBudget = std::chrono::seconds(60);
  engine::LuaEnv env(limits);
  env.DoString(std::string("function Loop() ") + kLoop + " end", "bench");
  engine::LuaFunction loop = *env.GetFunction("Loop");
  LoopTimes t;
  for (int run = 0; run < runs; ++run) {
    t.bare = std::min(t.bare, BareLoopSeconds(false));
    auto start = Clock::now();
    loop.Run();
    t.guarded = std::min(t.guarded, SecondsSince(start));
    t.stockHook = std::min(t.stockHook, BareLoopSeconds(true));
  }
  return t;
}

// The longest time past its budget an endless loop ran before it was stopped.
double StopOvershootMs(int runs) {
  engine::LuaLimits limits;
  limits.timeBudget = std::chrono::milliseconds(20);
  engine::LuaEnv env(limits);
  env.DoString("function Spin() while true do end end", "bench");
  engine::LuaFunction spin = *env.GetFunction("Spin");
  double worst = 0;
  for (int run = 0; run < runs; ++run) {
    auto start = Clock::now();
    try {
      spin.Run();
    } catch (const engine::LuaScriptException&) {
    }
    worst = std::max(worst, SecondsSince(start) * 1e3 - 20);
  }
  return worst;
}

}  // namespace

int main() {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  proQuillo::RegisterScriptApi();
  Hotfix::MainLuaEnter::SetScriptsFolder(QUILLO_SCRIPTS_DIR);
  auto data = std::filesystem::temp_directory_path() / "quillo-bench-script";
  engine::AppPaths::Get().SetDataFolder(data.string());
  const int frames = 20000;
  double empty = FrameUs(false, frames);
  double scripted = FrameUs(true, frames);
  std::printf("script_us_per_frame=%.2f\n", std::max(0.0, scripted - empty));
  std::printf("call_ns=%.0f\n", CallNs(2000000));
  LoopTimes loops = TimeLoops(5);
  std::printf("hook_overhead=%.3f\n", loops.guarded / loops.bare);
  std::printf("stock_count_hook_overhead=%.3f\n", loops.stockHook / loops.bare);
  std::printf("stop_overshoot_ms=%.2f\n", StopOvershootMs(20));
  std::filesystem::remove_all(data);
  return 0;
}
