// LuaFunction: a registry reference to a Lua function, callable from C++.
#include "engine/script/lua_state.h"

namespace engine {

// Copies of a LuaFunction share one Holder, so the registry slot is released once, when the last
// copy goes.
struct LuaFunction::Holder {
  Holder(std::weak_ptr<LuaState> s, int r) : state(std::move(s)), ref(r) {}
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  std::weak_ptr<LuaState> state;  // the environment; expired once it is closed
  int ref = LUA_NOREF;            // the function in the registry
  ~Holder() {
    // Once the environment is gone the lock fails and nothing is released: the registry went with
    // it.
    if (auto s = state.lock()) luaL_unref(s->L, LUA_REGISTRYINDEX, ref);
  }
};

LuaFunction::LuaFunction(std::weak_ptr<LuaState> state, int ref)
    : holder_(std::make_shared<Holder>(std::move(state), ref)) {}

void LuaFunction::Push(lua_State* L) const {
  std::shared_ptr<LuaState> state = holder_ ? holder_->state.lock() : nullptr;
  // A reference is only an index into one environment's registry; in another it could name an
  // unrelated value, so nil is pushed instead.
  if (!state || state.get() != &LuaState::Of(L)) {
    lua_pushnil(L);
    return;
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, holder_->ref);
}

// ReadValue takes a new reference each time, so one Lua function read twice has two holders; the
// functions themselves must then be compared.
bool LuaFunction::operator==(const LuaFunction& o) const {
  if (holder_ == o.holder_) return true;
  if (!holder_ || !o.holder_) return false;
  std::shared_ptr<LuaState> state = holder_->state.lock();
  if (!state || state != o.holder_->state.lock()) return false;
  lua_rawgeti(state->L, LUA_REGISTRYINDEX, holder_->ref);
  lua_rawgeti(state->L, LUA_REGISTRYINDEX, o.holder_->ref);
  bool same = lua_rawequal(state->L, -1, -2) != 0;
  lua_pop(state->L, 2);
  return same;
}

namespace {

// Takes a pointer so that an empty LuaFunction, passed as null, throws just as a closed
// environment does.
std::shared_ptr<LuaState> LiveState(const std::weak_ptr<LuaState>* state) {
  std::shared_ptr<LuaState> live = state ? state->lock() : nullptr;
  if (!live) throw LuaScriptException("the script environment of this function is closed", "");
  return live;
}

}  // namespace

void LuaFunction::Run() const {
  // This shared_ptr keeps the environment alive until the call returns, even if its LuaEnv is
  // destroyed meanwhile.
  std::shared_ptr<LuaState> state = LiveState(holder_ ? &holder_->state : nullptr);
  lua_State* L = state->L;
  lua_rawgeti(L, LUA_REGISTRYINDEX, holder_->ref);
  ProtectedCall(*state, 0, 0);
}

LuaValues LuaFunction::Call(const LuaValues& args) const { return Call(std::span<const LuaValue>(args)); }

LuaValues LuaFunction::Call(std::span<const LuaValue> args) const {
  std::shared_ptr<LuaState> state = LiveState(holder_ ? &holder_->state : nullptr);
  lua_State* L = state->L;
  // Room for the arguments, the function and the message handler ProtectedCall inserts.
  if (!lua_checkstack(L, static_cast<int>(args.size()) + 2)) throw LuaScriptException("too many arguments", "");
  int top = lua_gettop(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, holder_->ref);
  for (const LuaValue& v : args) PushValue(L, v);
  ProtectedCall(*state, static_cast<int>(args.size()), LUA_MULTRET);
  LuaValues results;
  // ProtectedCall leaves the results where the function stood: with top 3 and two results the
  // stack ends at 5, and slots 4 and 5 are read.
  int count = lua_gettop(L) - top;
  results.reserve(count);
  for (int i = top + 1; i <= top + count; ++i) results.push_back(ReadValue(*state, L, i));
  lua_settop(L, top);
  return results;
}

}  // namespace engine
