// LuaEnv: the state, its allocator, values across the border, calls from C++ and C++
// functions called from Lua.
#include <cstdio>
#include <cstdlib>

#include "engine/script/lua_state.h"

namespace engine {
namespace {

// The memory cap holds only while a script runs from a protected call. The host's own
// pushes outside one never fail short of the machine running out, because an allocation
// failure there has no protected call to land in and would end the process.
void* Allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize) {
  auto& state = *static_cast<LuaState*>(ud);
  std::size_t old = block ? oldSize : 0;
  if (newSize == 0) {
    std::free(block);
    state.memoryUsed -= old;
    return nullptr;
  }
  if (state.enforceMemory && newSize > old && state.memoryUsed - old + newSize > state.limits.memoryLimit) return nullptr;
  void* grown = std::realloc(block, newSize);
  if (grown) state.memoryUsed = state.memoryUsed - old + newSize;
  return grown;
}

int Panic(lua_State* L) {
  const char* message = lua_tostring(L, -1);
  std::fprintf(stderr, "Lua error outside a protected call: %s\n", message ? message : "(no message)");
  std::abort();
}

// The message handler of calls from C++: keeps the traceback apart from the message.
int MessageHandler(lua_State* L) {
  const char* message = lua_tostring(L, 1);
  if (!message) {
    message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    lua_replace(L, 1);
  }
  luaL_traceback(L, L, nullptr, 1);
  LuaState::Of(L).lastTraceback = lua_tostring(L, -1);
  lua_pop(L, 1);
  return 1;
}

// Splits "a.b.c" into its names.
std::vector<std::string> PathNames(std::string_view path) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = path.find('.', start);
    names.emplace_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (names.back().empty()) throw std::invalid_argument("bad global path '" + std::string(path) + "'");
    if (dot == std::string_view::npos) return names;
    start = dot + 1;
  }
}

// Pushes the table that holds the last name of the path, making missing tables on the way
// when make is set; pushes nothing and returns false when the way is blocked.
bool PushOwner(lua_State* L, const std::vector<std::string>& names, bool make) {
  PushSandbox(L);
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    lua_pushlstring(L, names[i].data(), names[i].size());
    lua_rawget(L, -2);
    if (lua_isnil(L, -1) && make) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushlstring(L, names[i].data(), names[i].size());
      lua_pushvalue(L, -2);
      lua_rawset(L, -4);
    }
    if (!lua_istable(L, -1)) {
      lua_pop(L, 2);
      return false;
    }
    lua_remove(L, -2);
  }
  return true;
}

// Calls a C++ function for Lua. Nothing with a destructor may be alive when lua_error
// jumps out, so the work happens in CallNative and the error is raised after it returns.
// The argument and result lists are the state's, one pair per depth of native calls.
int CallNative(lua_State* L, LuaNative& native, std::string& error) {
  LuaState& state = LuaState::Of(L);
  bool enforced = state.enforceMemory;
  state.enforceMemory = false;  // pushing results cannot fail half-way
  int pushed = -1;
  LuaNativeFrame* frame = nullptr;
  try {
    if (state.nativeDepth == state.nativeFrames.size()) state.nativeFrames.emplace_back();
    frame = &state.nativeFrames[state.nativeDepth++];
    int n = lua_gettop(L);
    for (int i = 1; i <= n; ++i) frame->args.push_back(ReadValue(state, L, i));
    native(frame->args, frame->results);
    if (!lua_checkstack(L, static_cast<int>(frame->results.size()))) throw std::length_error("too many results");
    for (const LuaValue& v : frame->results) PushValue(L, v);
    pushed = static_cast<int>(frame->results.size());
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unknown C++ exception";
  }
  if (frame) {
    frame->args.clear();  // lets go of the functions passed, keeps the room
    frame->results.clear();
    --state.nativeDepth;
  }
  state.enforceMemory = enforced;
  return pushed;
}

int NativeTrampoline(lua_State* L) {
  auto* native = static_cast<LuaNative*>(lua_touserdata(L, lua_upvalueindex(1)));
  int pushed;
  {
    std::string error;
    pushed = CallNative(L, *native, error);
    if (pushed < 0) lua_pushlstring(L, error.data(), error.size());
  }
  if (pushed < 0) return lua_error(L);
  return pushed;
}

}  // namespace

LuaScriptException::LuaScriptException(std::string message, std::string traceback)
    : std::runtime_error(traceback.empty() ? message : message + "\n" + traceback),
      message_(std::move(message)),
      traceback_(std::move(traceback)) {}

LuaState::LuaState(LuaLimits l) : limits(std::move(l)), watchdog(limits.timeBudget) {
  L = lua_newstate(Allocate, this);
  if (!L) throw std::bad_alloc();
  *static_cast<LuaState**>(lua_getextraspace(L)) = this;
  lua_atpanic(L, Panic);
  BuildSandbox(*this);
}

LuaState::~LuaState() {
  if (L) lua_close(L);
}

LuaValue ReadValue(LuaState& state, lua_State* L, int i) {
  switch (lua_type(L, i)) {
    case LUA_TBOOLEAN: return lua_toboolean(L, i) != 0;
    case LUA_TNUMBER:
      if (lua_isinteger(L, i)) return static_cast<int64_t>(lua_tointeger(L, i));
      return static_cast<double>(lua_tonumber(L, i));
    case LUA_TSTRING: {
      std::size_t size = 0;
      const char* text = lua_tolstring(L, i, &size);
      return std::string(text, size);
    }
    case LUA_TFUNCTION: {
      lua_pushvalue(L, i);
      return LuaFunction(state.weak_from_this(), luaL_ref(L, LUA_REGISTRYINDEX));
    }
    default: return std::monostate{};
  }
}

void PushValue(lua_State* L, const LuaValue& value) {
  struct Pusher {
    lua_State* L;
    void operator()(std::monostate) const { lua_pushnil(L); }
    void operator()(bool b) const { lua_pushboolean(L, b); }
    void operator()(int64_t n) const { lua_pushinteger(L, static_cast<lua_Integer>(n)); }
    void operator()(double n) const { lua_pushnumber(L, static_cast<lua_Number>(n)); }
    void operator()(const std::string& s) const { lua_pushlstring(L, s.data(), s.size()); }
    void operator()(const LuaFunction& f) const { f.Push(L); }
  };
  std::visit(Pusher{L}, value);
}

void ProtectedCall(LuaState& state, int nargs, int nresults) {
  lua_State* L = state.L;
  int base = lua_gettop(L) - nargs;  // the function's index
  lua_pushcfunction(L, MessageHandler);
  lua_insert(L, base);
  bool outermost = state.callDepth++ == 0;
  if (outermost) state.watchdog.BeginCall(L);
  bool enforced = state.enforceMemory;
  state.enforceMemory = true;
  state.lastTraceback.clear();
  int status = lua_pcall(L, nargs, nresults, base);
  state.enforceMemory = enforced;
  if (outermost) state.watchdog.EndCall(L);
  --state.callDepth;
  if (status == LUA_OK) {
    lua_remove(L, base);
    return;
  }
  std::string message;
  if (status == LUA_ERRMEM) {
    message = "not enough memory";
  } else if (const char* text = lua_tostring(L, -1)) {
    message = text;
  } else {
    message = "(error object is not a text)";
  }
  std::string traceback = std::move(state.lastTraceback);
  lua_settop(L, base - 1);
  throw LuaScriptException(std::move(message), std::move(traceback));
}

LuaEnv::LuaEnv(LuaLimits limits) : state_(std::make_shared<LuaState>(std::move(limits))) {}
LuaEnv::~LuaEnv() = default;

void LuaEnv::AddLoader(LuaLoader loader) { state_->loaders.push_back(std::move(loader)); }

void LuaEnv::DoString(std::string_view code, std::string_view chunkName) {
  lua_State* L = state_->L;
  if (LoadSandboxed(L, code, std::string(chunkName)) != LUA_OK) {
    std::string message = lua_tostring(L, -1);
    lua_pop(L, 1);
    throw LuaScriptException(std::move(message), "");
  }
  ProtectedCall(*state_, 0, 0);
}

std::optional<LuaFunction> LuaEnv::GetFunction(std::string_view name) const {
  lua_State* L = state_->L;
  std::vector<std::string> names = PathNames(name);
  if (!PushOwner(L, names, false)) return std::nullopt;
  lua_pushlstring(L, names.back().data(), names.back().size());
  lua_rawget(L, -2);
  lua_remove(L, -2);
  if (!lua_isfunction(L, -1)) {
    lua_pop(L, 1);
    return std::nullopt;
  }
  return LuaFunction(state_, luaL_ref(L, LUA_REGISTRYINDEX));
}

LuaValue LuaEnv::GetGlobal(std::string_view path) const {
  lua_State* L = state_->L;
  std::vector<std::string> names = PathNames(path);
  if (!PushOwner(L, names, false)) return std::monostate{};
  lua_pushlstring(L, names.back().data(), names.back().size());
  lua_rawget(L, -2);
  LuaValue value = ReadValue(*state_, L, -1);
  lua_pop(L, 2);
  return value;
}

void LuaEnv::SetFunction(std::string_view path, LuaNative function) {
  lua_State* L = state_->L;
  std::vector<std::string> names = PathNames(path);
  if (!PushOwner(L, names, true)) throw std::invalid_argument("'" + std::string(path) + "' is not inside tables");
  state_->natives.push_back(std::make_unique<LuaNative>(std::move(function)));
  lua_pushlstring(L, names.back().data(), names.back().size());
  lua_pushlightuserdata(L, state_->natives.back().get());
  lua_pushcclosure(L, NativeTrampoline, 1);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

void LuaEnv::SetGlobal(std::string_view path, const LuaValue& value) {
  lua_State* L = state_->L;
  std::vector<std::string> names = PathNames(path);
  if (!PushOwner(L, names, true)) throw std::invalid_argument("'" + std::string(path) + "' is not inside tables");
  lua_pushlstring(L, names.back().data(), names.back().size());
  PushValue(L, value);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

std::size_t LuaEnv::MemoryUsed() const { return state_->memoryUsed; }
const LuaLimits& LuaEnv::Limits() const { return state_->limits; }

std::string LuaToString(const LuaValue& value) {
  struct Text {
    std::string operator()(std::monostate) const { return "nil"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int64_t n) const { return std::to_string(n); }
    std::string operator()(double n) const {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, LUA_NUMBER_FMT, n);
      std::string text = buffer;
      // Like Lua, a float that looks like an integer keeps a ".0" ("2.0", not "2").
      if (text.find_first_not_of("-0123456789") == std::string::npos) text += ".0";
      return text;
    }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const LuaFunction&) const { return "function"; }
  };
  return std::visit(Text{}, value);
}

}  // namespace engine
