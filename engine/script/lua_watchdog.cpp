// The time budget of calls from C++ into Lua; see LuaWatchdog in lua_state.h.
#include "engine/script/lua_state.h"

namespace engine {
namespace {

constexpr int kHookInstructions = 1000;  // once armed, the hook checks this often

void StopHook(lua_State* L, lua_Debug*) {
  LuaWatchdog& watchdog = LuaState::Of(L).watchdog;
  if (!watchdog.Stopping()) {
    // A coroutine armed during an earlier stopped call and resumed now: it runs freely.
    lua_sethook(L, nullptr, 0, 0);
    return;
  }
  luaL_where(L, 0);  // the running function's position
  lua_pushfstring(L, "script stopped: it ran longer than its time budget of %d ms",
                  static_cast<int>(watchdog.Budget().count()));
  lua_concat(L, 2);
  lua_error(L);
}

}  // namespace

LuaWatchdog::LuaWatchdog(std::chrono::milliseconds budget) : budget_(budget) {
  thread_ = std::thread([this] { Watch(); });
}

LuaWatchdog::~LuaWatchdog() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void LuaWatchdog::BeginCall(lua_State* L) {
  bool wake;
  {
    std::lock_guard lock(mutex_);
    inCall_ = true;
    deadline_ = Clock::now() + budget_;
    running_.assign(1, L);
    wake = idle_;
  }
  // Only the first call after a quiet spell pays for waking the thread.
  if (wake) wake_.notify_one();
}

bool LuaWatchdog::EndCall(lua_State* L) {
  std::lock_guard lock(mutex_);
  inCall_ = false;
  running_.clear();
  if (!stopping_.load(std::memory_order_relaxed)) return false;
  stopping_.store(false, std::memory_order_relaxed);
  lua_sethook(L, nullptr, 0, 0);
  return true;
}

void LuaWatchdog::Enter(lua_State* co) {
  std::lock_guard lock(mutex_);
  running_.push_back(co);
  // A coroutine made before the stop did not inherit the hook.
  if (stopping_.load(std::memory_order_relaxed)) lua_sethook(co, StopHook, LUA_MASKCOUNT, kHookInstructions);
}

void LuaWatchdog::Leave() {
  std::lock_guard lock(mutex_);
  if (running_.size() > 1) running_.pop_back();
}

void LuaWatchdog::Watch() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    if (!inCall_ || stopping_.load(std::memory_order_relaxed)) {
      idle_ = !inCall_;
      wake_.wait_for(lock, std::chrono::milliseconds(idle_ ? 1000 : 1));
      idle_ = false;
      continue;
    }
    Clock::time_point deadline = deadline_;
    if (Clock::now() < deadline) {
      // Wakes at this call's deadline; a later call has a later one and is checked then.
      wake_.wait_until(lock, deadline);
      continue;
    }
    stopping_.store(true, std::memory_order_relaxed);
    for (lua_State* thread : running_) lua_sethook(thread, StopHook, LUA_MASKCOUNT, kHookInstructions);
  }
}

}  // namespace engine
