// The time budget of calls from C++ into Lua; see LuaWatchdog in lua_state.h.
#include <algorithm>

#include "engine/script/lua_state.h"

namespace engine {
namespace {

constexpr int kHookInstructions = 1000;                    // once armed, the hook checks this often
constexpr auto kArmAhead = std::chrono::milliseconds(5);  // how long before the deadline it is armed

void StopHook(lua_State* L, lua_Debug*) {
  LuaWatchdog& watchdog = LuaState::Of(L).watchdog;
  if (!watchdog.Armed()) {
    // A coroutine armed during an earlier call and resumed now: it runs freely.
    lua_sethook(L, nullptr, 0, 0);
    return;
  }
  if (!watchdog.PastDeadline()) return;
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

bool LuaWatchdog::PastDeadline() {
  // deadline_ is written by this same thread, in BeginCall.
  if (Clock::now() < deadline_) return false;
  stopping_ = true;
  return true;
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
  bool stopped = stopping_;
  stopping_ = false;
  if (armed_.exchange(false, std::memory_order_relaxed)) lua_sethook(L, nullptr, 0, 0);
  return stopped;
}

void LuaWatchdog::Enter(lua_State* co) {
  std::lock_guard lock(mutex_);
  running_.push_back(co);
  // A coroutine made before the hook was set did not inherit it.
  if (armed_.load(std::memory_order_relaxed)) lua_sethook(co, StopHook, LUA_MASKCOUNT, kHookInstructions);
}

void LuaWatchdog::Leave() {
  std::lock_guard lock(mutex_);
  if (running_.size() > 1) running_.pop_back();
}

void LuaWatchdog::Watch() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    if (!inCall_ || armed_.load(std::memory_order_relaxed)) {
      idle_ = !inCall_;
      wake_.wait_for(lock, std::chrono::milliseconds(idle_ ? 1000 : 1));
      idle_ = false;
      continue;
    }
    Clock::time_point armAt = deadline_ - std::min<Clock::duration>(kArmAhead, budget_ / 2);
    if (Clock::now() < armAt) {
      // Wakes for this call; a later call has a later deadline and is looked at then.
      wake_.wait_until(lock, armAt);
      continue;
    }
    armed_.store(true, std::memory_order_relaxed);
    for (lua_State* thread : running_) lua_sethook(thread, StopHook, LUA_MASKCOUNT, kHookInstructions);
  }
}

}  // namespace engine
