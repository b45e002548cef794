#pragma once
// Inside engine/script: the state behind a LuaEnv, shared with the LuaFunctions taken from it
// (they hold it weakly), and the helpers the module's files share.
#include <lua.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/script/script.h"

namespace engine {

// Stops a script that outruns its budget. Lua 5.4 pays for any count hook on every
// instruction (a hook every 4096 instructions still costs about 2x on a tight loop), so
// no hook is set while a call is young: a watchdog thread sleeps until shortly before the
// running call's deadline and only then sets a count hook on the running Lua threads. The
// hook looks at the clock every thousand instructions and raises the stop error once the
// deadline has passed; waking early keeps the stop on time when the watchdog is woken late
// on a busy machine. lua_sethook is the one call Lua allows from outside the running thread
// (the stand-alone interpreter sets it from a signal handler); the loops of Lua 5.4 re-read
// the hook flag on every backward jump, so even an empty endless loop stops.
class LuaWatchdog {
 public:
  explicit LuaWatchdog(std::chrono::milliseconds budget);
  ~LuaWatchdog();

  // An outermost call from C++ into the main thread L begins and ends.
  void BeginCall(lua_State* L);
  // True when the call was stopped by the budget; removes the hook.
  bool EndCall(lua_State* L);
  // A coroutine starts or stops running inside the call (so a stop reaches it as well).
  void Enter(lua_State* co);
  void Leave();
  // The running call ran out of time: the stop error must not be caught by the script.
  bool Stopping() const { return stopping_; }
  std::chrono::milliseconds Budget() const { return budget_; }
  // Called by the hook on the thread that runs the script.
  bool Armed() const { return armed_.load(std::memory_order_relaxed); }
  bool PastDeadline();

 private:
  void Watch();

  using Clock = std::chrono::steady_clock;
  const std::chrono::milliseconds budget_;  // time one call may run
  std::mutex mutex_;                        // guards what follows up to stopping_
  std::condition_variable wake_;            // wakes the idle watchdog when a call begins
  bool inCall_ = false;                     // a call from C++ is running
  Clock::time_point deadline_;              // when the running call must stop
  std::vector<lua_State*> running_;         // the main thread, then each resumed coroutine
  bool idle_ = false;                       // the watchdog waits for a call
  bool quit_ = false;                       // the environment is closing
  std::atomic<bool> armed_{false};          // the hook is set on the running threads
  bool stopping_ = false;                   // the hook raised the stop (script's thread only)
  std::thread thread_;                      // the watchdog itself
};

// The argument and result lists of one native call; kept with their room for the next call
// at the same depth (a native may call a script that calls a native).
struct LuaNativeFrame {
  LuaValues args;
  LuaValues results;
};

struct LuaState : std::enable_shared_from_this<LuaState> {
  explicit LuaState(LuaLimits limits);
  ~LuaState();

  lua_State* L = nullptr;        // the main thread
  LuaLimits limits;              // as the environment was made
  std::size_t memoryUsed = 0;    // bytes the allocator handed out
  bool enforceMemory = false;    // the cap holds only while a script runs (see Allocate)
  int sandboxRef = LUA_NOREF;    // registry reference of the scripts' global table
  int loadedRef = LUA_NOREF;     // registry reference of require's module cache
  int callDepth = 0;             // calls from C++ in progress (natives may call back)
  std::vector<LuaLoader> loaders;                 // require's loaders, in order
  std::vector<std::unique_ptr<LuaNative>> natives; // C++ functions set into the sandbox
  std::deque<LuaNativeFrame> nativeFrames;         // by depth of native calls; a deque keeps
                                                   // the outer frames in place as it grows
  std::size_t nativeDepth = 0;                     // native calls in progress
  std::string lastTraceback;                      // written by the message handler
  LuaWatchdog watchdog;                           // the time budget

  static LuaState& Of(lua_State* L) { return **static_cast<LuaState**>(lua_getextraspace(L)); }
};

// Pushes the sandbox's global table.
void PushSandbox(lua_State* L);
// Builds the sandbox table (the main thread's real globals stay out of the scripts' reach).
void BuildSandbox(LuaState& state);
// Loads text as a chunk that sees the sandbox's globals; pushes the function or the error
// message and returns Lua's status.
int LoadSandboxed(lua_State* L, std::string_view code, const std::string& chunkName);

// Converts the value at index i of the stack; functions are referenced from the registry.
LuaValue ReadValue(LuaState& state, lua_State* L, int i);
void PushValue(lua_State* L, const LuaValue& value);

// Runs the function on top of the stack (below it nargs arguments) as one call from C++:
// time budget, memory cap, message handler. Leaves nresults on the stack on success; on
// failure pops everything it was given and throws LuaScriptException.
void ProtectedCall(LuaState& state, int nargs, int nresults);

}  // namespace engine
