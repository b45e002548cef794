// The scripts' global table. Scripts never see the main thread's real globals: every chunk
// is loaded with this table as its _ENV, and only the functions below are in it.
//
// Ways out and how each is shut:
//   os.execute, os.exit, os.remove, os.rename, os.getenv, io.popen, io.lines, dofile,
//   loadfile, package.loadlib and C modules: not in the table (no package library at all)
//   io.open: resolved inside LuaLimits::fileFolder; absolute paths, "..", and links that
//   lead out are refused
//   debug library: never opened
//   string.dump: removed from the string table itself, so ("").dump is gone too
//   binary chunks: load, require and the host load text only
//   load handing back the real globals: load gives a chunk the sandbox unless told otherwise
//   pcall, xpcall and coroutine.resume swallowing the time-budget stop: they raise it again
#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/script/lua_state.h"

namespace engine {
namespace {

// Runs a push that must not fail on the memory cap (C++ objects are alive around it).
template <class F>
void Unenforced(lua_State* L, F push) {
  LuaState& state = LuaState::Of(L);
  bool enforced = state.enforceMemory;
  state.enforceMemory = false;
  push();
  state.enforceMemory = enforced;
}

// After a protected call of a script ends in an error: a stop must go on up.
int RaiseIfStopped(lua_State* L) {
  if (LuaState::Of(L).watchdog.Stopping() && !lua_toboolean(L, 1)) {
    lua_pushvalue(L, 2);
    return lua_error(L);
  }
  return lua_gettop(L);
}

int ProtectedDone(lua_State* L, int, lua_KContext) { return RaiseIfStopped(L); }

// pcall and xpcall: the library's own (upvalue 1), yieldable as theirs are.
int SafeProtectedCall(lua_State* L) {
  luaL_checkany(L, 1);
  int n = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_callk(L, n, LUA_MULTRET, 0, ProtectedDone);
  return ProtectedDone(L, LUA_OK, 0);
}

// coroutine.resume: the library's own (upvalue 1), with the coroutine known to the watchdog.
int SafeResume(lua_State* L) {
  lua_State* co = lua_tothread(L, 1);
  luaL_argexpected(L, co != nullptr, 1, "coroutine");
  int n = lua_gettop(L);
  LuaWatchdog& watchdog = LuaState::Of(L).watchdog;
  watchdog.Enter(co);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, n, LUA_MULTRET);
  watchdog.Leave();
  return RaiseIfStopped(L);
}

// The function coroutine.wrap returns: upvalue 1 the coroutine, upvalue 2 our resume.
int WrappedCall(lua_State* L) {
  int n = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(2));
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_rotate(L, 1, 2);
  lua_call(L, n + 1, LUA_MULTRET);
  if (!lua_toboolean(L, 1)) {
    lua_pushvalue(L, 2);
    return lua_error(L);
  }
  return lua_gettop(L) - 1;
}

// coroutine.wrap: upvalue 1 our resume.
int SafeWrap(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  lua_State* co = lua_newthread(L);
  lua_pushvalue(L, 1);
  lua_xmove(L, co, 1);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushcclosure(L, WrappedCall, 2);
  return 1;
}

// load (chunk [, chunkname [, mode [, env]]]): the library's own (upvalue 1) in text mode,
// with the sandbox as the chunk's globals unless env is given.
int SafeLoad(lua_State* L) {
  bool hasEnv = !lua_isnone(L, 4);
  lua_settop(L, 4);
  int base = 4;
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushvalue(L, 1);
  lua_pushvalue(L, 2);
  lua_pushliteral(L, "t");
  if (hasEnv) lua_pushvalue(L, 4);
  else PushSandbox(L);
  lua_call(L, 4, LUA_MULTRET);
  return lua_gettop(L) - base;
}

// Resolves a script's file name inside the folder; false with the reason when it is outside.
bool ResolveInFolder(const std::string& folder, const std::string& name, std::string& out) {
  namespace fs = std::filesystem;
  if (folder.empty()) {
    out = "io.open is not available to scripts here";
    return false;
  }
  fs::path relative(name);
  bool escapes = name.empty() || relative.is_absolute() || relative.has_root_name();
  for (const fs::path& part : relative) escapes = escapes || part == "..";
  std::error_code ec;
  fs::create_directories(folder, ec);
  fs::path root = fs::weakly_canonical(folder, ec);
  fs::path full = fs::weakly_canonical(root / relative, ec);
  auto [rootEnd, fullAt] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
  if (escapes || ec || rootEnd != root.end()) {
    out = name + ": outside the folder scripts may open files in";
    return false;
  }
  out = full.string();
  return true;
}

// io.open (name [, mode]): the library's own (upvalue 1) inside LuaLimits::fileFolder.
int SafeOpen(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  const char* mode = luaL_optstring(L, 2, "r");
  int base = lua_gettop(L);
  bool inside = false;
  Unenforced(L, [&] {
    std::string resolved;
    inside = ResolveInFolder(LuaState::Of(L).limits.fileFolder, name, resolved);
    lua_pushlstring(L, resolved.data(), resolved.size());
  });
  if (!inside) {
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;  // nil and the reason, as io.open fails
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, -2);
  lua_pushstring(L, mode);
  lua_call(L, 2, LUA_MULTRET);
  return lua_gettop(L) - base;
}

// print: one log line, the values separated by tabs.
int Print(lua_State* L) {
  int n = lua_gettop(L);
  luaL_Buffer line;
  luaL_buffinit(L, &line);
  for (int i = 1; i <= n; ++i) {
    if (i > 1) luaL_addchar(&line, '\t');
    luaL_tolstring(L, i, nullptr);
    luaL_addvalue(&line);
  }
  luaL_pushresult(&line);
  Unenforced(L, [&] { Log::Info(std::string("[Lua] ") + lua_tostring(L, -1)); });
  return 0;
}

// Finds a module with the loaders and pushes its chunk (status LUA_OK) or an error message.
// Returns LUA_ERRFILE when no loader has it.
int FindModule(lua_State* L, const char* name) {
  int status = LUA_ERRFILE;
  Unenforced(L, [&] {
    for (const LuaLoader& loader : LuaState::Of(L).loaders) {
      std::optional<LuaModuleSource> source;
      try {
        source = loader(name);
      } catch (const std::exception& e) {
        lua_pushfstring(L, "module '%s': %s", name, e.what());
        status = LUA_ERRRUN;
        return;
      }
      if (!source) continue;
      status = LoadSandboxed(L, source->code, "@" + source->chunkName);
      return;
    }
  });
  return status;
}

// require (name): the module cache, then the loaders; a module name is one file's name.
int Require(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  lua_settop(L, 1);
  lua_rawgeti(L, LUA_REGISTRYINDEX, LuaState::Of(L).loadedRef);
  lua_getfield(L, 2, name);
  if (lua_toboolean(L, -1)) return 1;
  lua_pop(L, 1);
  if (std::string_view(name).find_first_of("/\\") != std::string_view::npos)
    return luaL_error(L, "module '%s' not found: a module name cannot name a folder", name);
  int status = FindModule(L, name);
  if (status == LUA_ERRFILE) return luaL_error(L, "module '%s' not found", name);
  if (status != LUA_OK) return lua_error(L);
  lua_pushvalue(L, 1);
  lua_call(L, 1, 1);
  if (!lua_isnil(L, -1)) lua_setfield(L, 2, name);
  else lua_pop(L, 1);
  lua_getfield(L, 2, name);
  if (lua_isnil(L, -1)) {
    lua_pushboolean(L, 1);
    lua_copy(L, -1, -2);
    lua_setfield(L, 2, name);
  }
  return 1;
}

// Copies the named fields of the table at from into the table on top.
void CopyFields(lua_State* L, int from, std::initializer_list<const char*> names) {
  from = lua_absindex(L, from);
  for (const char* name : names) {
    lua_getfield(L, from, name);
    lua_setfield(L, -2, name);
  }
}

// Sets field = C closure over the current value of the same field of the table at from.
void Wrap(lua_State* L, int from, const char* name, lua_CFunction wrapper) {
  from = lua_absindex(L, from);
  lua_getfield(L, from, name);
  lua_pushcclosure(L, wrapper, 1);
  lua_setfield(L, -2, name);
}

}  // namespace

void PushSandbox(lua_State* L) { lua_rawgeti(L, LUA_REGISTRYINDEX, LuaState::Of(L).sandboxRef); }

int LoadSandboxed(lua_State* L, std::string_view code, const std::string& chunkName) {
  int status = luaL_loadbufferx(L, code.data(), code.size(), chunkName.c_str(), "t");
  if (status != LUA_OK) return status;
  PushSandbox(L);
  lua_setupvalue(L, -2, 1);  // a main chunk's one upvalue is its _ENV
  return LUA_OK;
}

void BuildSandbox(LuaState& state) {
  lua_State* L = state.L;
  const std::pair<const char*, lua_CFunction> libraries[] = {
      {LUA_GNAME, luaopen_base},        {LUA_COLIBNAME, luaopen_coroutine}, {LUA_TABLIBNAME, luaopen_table},
      {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math},    {LUA_UTF8LIBNAME, luaopen_utf8},
      {LUA_OSLIBNAME, luaopen_os},      {LUA_IOLIBNAME, luaopen_io}};
  for (auto [name, open] : libraries) {
    luaL_requiref(L, name, open, 1);
    lua_pop(L, 1);
  }
  lua_pushglobaltable(L);
  int real = lua_gettop(L);
  lua_getfield(L, real, LUA_STRLIBNAME);
  lua_pushnil(L);
  lua_setfield(L, -2, "dump");
  lua_pop(L, 1);

  lua_newtable(L);  // the sandbox
  CopyFields(L, real, {"assert", "error", "ipairs", "next", "pairs", "select", "tonumber", "tostring", "type",
                       "rawequal", "rawlen", "rawget", "rawset", "setmetatable", "getmetatable", "collectgarbage",
                       "_VERSION", LUA_STRLIBNAME, LUA_TABLIBNAME, LUA_MATHLIBNAME, LUA_UTF8LIBNAME});
  Wrap(L, real, "pcall", SafeProtectedCall);
  Wrap(L, real, "xpcall", SafeProtectedCall);
  Wrap(L, real, "load", SafeLoad);
  lua_pushcfunction(L, Print);
  lua_setfield(L, -2, "print");
  lua_pushcfunction(L, Require);
  lua_setfield(L, -2, "require");

  lua_getfield(L, real, LUA_COLIBNAME);
  int coroutines = lua_gettop(L);
  lua_newtable(L);
  CopyFields(L, coroutines, {"create", "yield", "status", "running", "isyieldable", "close"});
  Wrap(L, coroutines, "resume", SafeResume);
  lua_getfield(L, -1, "resume");
  lua_pushcclosure(L, SafeWrap, 1);
  lua_setfield(L, -2, "wrap");
  lua_setfield(L, -3, LUA_COLIBNAME);
  lua_pop(L, 1);

  lua_getfield(L, real, LUA_OSLIBNAME);
  lua_newtable(L);
  CopyFields(L, -2, {"clock", "time", "date", "difftime"});
  lua_setfield(L, -3, LUA_OSLIBNAME);
  lua_pop(L, 1);

  lua_getfield(L, real, LUA_IOLIBNAME);
  lua_newtable(L);
  CopyFields(L, -2, {"type"});
  Wrap(L, -2, "open", SafeOpen);
  lua_setfield(L, -3, LUA_IOLIBNAME);
  lua_pop(L, 1);

  lua_pushvalue(L, -1);
  lua_setfield(L, -2, LUA_GNAME);  // _G is the sandbox itself

  // require's cache knows the libraries under their names.
  lua_newtable(L);
  for (const char* name : {LUA_GNAME, LUA_COLIBNAME, LUA_TABLIBNAME, LUA_STRLIBNAME, LUA_MATHLIBNAME,
                           LUA_UTF8LIBNAME, LUA_OSLIBNAME, LUA_IOLIBNAME}) {
    lua_getfield(L, -2, name);
    lua_setfield(L, -2, name);
  }
  state.loadedRef = luaL_ref(L, LUA_REGISTRYINDEX);
  state.sandboxRef = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pop(L, 1);  // the real globals
}

}  // namespace engine
