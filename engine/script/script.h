#pragma once
// engine/script: Lua 5.4 environments for the game's scripts.
//
// FEATURES
//   LuaEnv: one Lua state with a sandboxed global table; module loaders that turn a module
//   name into source text (require tries them in order, caches what they return); running a
//   chunk of text under a chunk name; reading a global as a callable; C++ functions and
//   values set into (nested) global tables for scripts to use
//   LuaFunction: a Lua function held from C++; Call passes and returns nil, booleans,
//   integers, numbers, texts and functions; calling into an environment that is gone fails
//   LuaScriptException: every Lua error reaches C++ as this exception, with Lua's message and
//   the stack traceback apart (what() holds both)
//   The sandbox: the base functions, string (without dump), table, math, utf8, coroutine,
//   os.clock/time/date/difftime and io.open inside one folder; load reads text chunks only
//   and gives them the sandbox's globals; no debug library, no package library, no C
//   modules, no process or file access beyond the one folder
//   Limits: a time budget per call from C++ (a running script is stopped with an error a
//   little after it runs out, pcall cannot swallow that error) and a memory cap enforced by
//   the allocator (the script gets Lua's "not enough memory" error; the state stays usable)
//
//   engine::LuaEnv env(limits);                      // LuaLimits: budget, memory, folder
//   env.AddLoader([](const std::string& name) -> std::optional<engine::LuaModuleSource> {
//     return engine::LuaModuleSource{ReadFile(name + ".lua"), name + ".lua"};
//   });
//   env.SetFunction("Game.Now", [](const engine::LuaValues& args, engine::LuaValues& out) { out.push_back(1.5); });
//   env.DoString("require 'Main'", "chunk");          // throws engine::LuaScriptException
//   if (auto update = env.GetFunction("Update")) update->Run();
//
// CONFIGURATION
//   LuaLimits: timeBudget, memoryLimit, fileFolder (see the struct)
//
// DEPENDENCIES
//   liblua5.4 (the C library as Debian ships it), engine/core (the log, for print), a
//   watchdog thread per environment
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct lua_State;

namespace engine {

struct LuaState;
class LuaFunction;

// A value crossing between C++ and Lua. Tables, userdata and threads read as nil.
using LuaValue = std::variant<std::monostate, bool, int64_t, double, std::string, LuaFunction>;
using LuaValues = std::vector<LuaValue>;

// A C++ function that scripts call: it reads args and appends what it returns to results,
// which is empty on entry. Both lists belong to the environment and keep their room from
// call to call, so a call that passes and returns numbers allocates nothing. Throwing
// std::exception raises a Lua error with what().
using LuaNative = std::function<void(const LuaValues& args, LuaValues& results)>;

// Source of a module found by a loader; the chunk name is what error messages and
// tracebacks show ("MainMono.lua" reads "MainMono.lua:3: ...").
struct LuaModuleSource {
  std::string code;       // Lua source text
  std::string chunkName;  // shown in messages and tracebacks
};
// Finds a module by the name given to require; nothing when this loader does not have it.
using LuaLoader = std::function<std::optional<LuaModuleSource>(const std::string& module)>;

struct LuaLimits {
  std::chrono::milliseconds timeBudget{50};  // longest one call from C++ may run
  std::size_t memoryLimit = 64u << 20;       // bytes the state may hold
  std::string fileFolder;                    // root of io.open; empty: io.open refuses all
};

class LuaScriptException : public std::runtime_error {
 public:
  LuaScriptException(std::string message, std::string traceback);
  const std::string& Message() const { return message_; }
  // "stack traceback:\n\t..." as Lua writes it; empty when Lua could not build one (memory).
  const std::string& Traceback() const { return traceback_; }

 private:
  std::string message_;    // Lua's error message, with its position
  std::string traceback_;  // Lua's traceback of the failing call
};

// A Lua function kept alive from C++. Copies share the function. Empty when default-made.
class LuaFunction {
 public:
  LuaFunction() = default;
  LuaFunction(std::weak_ptr<LuaState> state, int ref);

  // Calls with arguments and returns every result. Throws LuaScriptException on a Lua
  // error, a stop by the time budget, or when the environment is gone.
  LuaValues Call(const LuaValues& args = {}) const;
  // The same over any run of values (a fixed array passes arguments without allocating).
  LuaValues Call(std::span<const LuaValue> args) const;
  // Calls without arguments and drops the results: the cheap path for ticks.
  void Run() const;

  explicit operator bool() const { return holder_ != nullptr; }
  // The same Lua function (however often it was read from Lua).
  bool operator==(const LuaFunction& o) const;
  // Pushes the function onto L's stack (nil when it belongs to another or a closed state).
  void Push(lua_State* L) const;

 private:
  struct Holder;
  std::shared_ptr<Holder> holder_;  // the registry reference; released with the last copy
};

class LuaEnv {
 public:
  explicit LuaEnv(LuaLimits limits = {});
  ~LuaEnv();
  LuaEnv(const LuaEnv&) = delete;
  LuaEnv& operator=(const LuaEnv&) = delete;

  // require tries loaders in the order they were added.
  void AddLoader(LuaLoader loader);
  // Runs text under a chunk name; results are dropped. Throws LuaScriptException.
  void DoString(std::string_view code, std::string_view chunkName);
  // The global as a function; nothing when it is absent or not a function.
  std::optional<LuaFunction> GetFunction(std::string_view name) const;
  // The global's value (a dotted path reads nested tables: "Game.level").
  LuaValue GetGlobal(std::string_view path) const;
  // Sets a global (a dotted path makes the tables on the way): "Game.Log".
  void SetFunction(std::string_view path, LuaNative function);
  void SetGlobal(std::string_view path, const LuaValue& value);

  std::size_t MemoryUsed() const;
  const LuaLimits& Limits() const;

 private:
  std::shared_ptr<LuaState> state_;
};

// Lua's own rendering of a value for messages: "nil", "true", "3", "1.5", the text, "function".
std::string LuaToString(const LuaValue& value);

}  // namespace engine
