/*
 * Builds the functions through which Lua scripts read game state, hear game events, show effects
 * and run timers. RegisterScriptApi hands InstallScriptApi to the script host, and each run of it
 * makes one ScriptBridge, shared by the functions that need listeners or timers. Calls coming from
 * Lua pass their arguments through the readers, which throw on a wrong type, while calls going
 * into Lua pass through CallScript, which logs script errors. Events reach the listeners through
 * the GameEvents entry that the bridge adds when it is built and removes when it is destroyed.
 */
#include "game/frame/script_api.h"

#include <array>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/locale/locale.h"
#include "engine/script/script.h"
#include "game/data/data_manager.h"
#include "game/data/game_events.h"
#include "game/frame/main_manager.h"
#include "game/frame/main_mono.h"
#include "game/frame/script_text_effect.h"
#include "game/play/balloon_handler.h"
#include "game/play/customs_handle.h"
#include "game/play/tools_manager.h"
#include "hotfix/main_lua_enter.h"

namespace proQuillo {
namespace {

using engine::LuaFunction;
using engine::LuaValue;
using engine::LuaValues;

constexpr float kEffectSeconds = 2;      // an effect's default lifetime
constexpr float kTextEffectSeconds = 1;  // a text effect's default rise

// Argument readers: a wrong type is a Lua error naming the call and the argument.
double Number(const LuaValues& args, std::size_t i, const char* call) {
  // A missing argument is read as an empty value, so it fails with the same message as one of the
  // wrong type.
  const LuaValue& v = i < args.size() ? args[i] : LuaValue{};
  if (auto* n = std::get_if<int64_t>(&v)) return static_cast<double>(*n);
  if (auto* d = std::get_if<double>(&v)) return *d;
  // The message counts from 1, as Lua does: i = 0 is reported as argument 1.
  throw std::invalid_argument(std::string(call) + ": argument " + std::to_string(i + 1) + " must be a number");
}
double OptionalNumber(const LuaValues& args, std::size_t i, const char* call, double otherwise) {
  // Nil and a missing argument both give the default; another value that is not a number still
  // throws, from Number.
  if (i >= args.size() || std::holds_alternative<std::monostate>(args[i])) return otherwise;
  return Number(args, i, call);
}
std::string Text(const LuaValues& args, std::size_t i, const char* call) {
  if (i < args.size()) {
    if (auto* s = std::get_if<std::string>(&args[i])) return *s;
  }
  throw std::invalid_argument(std::string(call) + ": argument " + std::to_string(i + 1) + " must be a text");
}
LuaFunction Function(const LuaValues& args, std::size_t i, const char* call) {
  if (i < args.size()) {
    if (auto* f = std::get_if<LuaFunction>(&args[i])) return *f;
  }
  throw std::invalid_argument(std::string(call) + ": argument " + std::to_string(i + 1) + " must be a function");
}
// Reads three arguments in a row: first = 1 takes args[1] to args[3], so a call's next argument is
// at index 4.
engine::Vec3 Position(const LuaValues& args, std::size_t first, const char* call) {
  return {static_cast<float>(Number(args, first, call)), static_cast<float>(Number(args, first + 1, call)),
          static_cast<float>(Number(args, first + 2, call))};
}

// Calls a script function from the game; its error is logged, never passed on.
void CallScript(const LuaFunction& f, std::span<const LuaValue> args) {
  try {
    f.Call(args);
  } catch (const engine::LuaScriptException& e) {
    Hotfix::LogScriptError(e);
  }
}

// What one script environment holds of the game: its event listeners and timers. It lives
// as long as the environment (the API's functions own it).
class ScriptBridge : public std::enable_shared_from_this<ScriptBridge> {
 public:
  explicit ScriptBridge(engine::Component& host) : m_host(&host) {
    // The handlers hold this as a plain pointer, so the entry must not outlive the bridge; the
    // destructor removes it.
    m_nEventsId = GameEvents::Instance().Add({
        .starsChanged = [this](int star) { Fire(m_lisStars, std::array<LuaValue, 1>{int64_t{star}}); },
        .levelEnded = [this](bool success, int star) { Fire(m_lisEnded, std::array<LuaValue, 2>{success, int64_t{star}}); },
        .balloonPopped =
            [this](engine::Vec3 at) {
              Fire(m_lisPopped, std::array<LuaValue, 3>{double{at.x}, double{at.y}, double{at.z}});
            },
    });
  }
  ~ScriptBridge() { GameEvents::Instance().Remove(m_nEventsId); }

  std::vector<LuaFunction> m_lisStars, m_lisEnded, m_lisPopped;  // listeners, in the order added

  int64_t After(float seconds, LuaFunction call) {
    int64_t id = m_nNextTimer++;
    // The routine gets a weak pointer, since a shared one would let a pending timer keep the
    // bridge alive after its environment has gone. weak_from_this needs a shared owner, so a
    // bridge has to be made with make_shared. When the host is gone no timer starts, but an id is
    // still returned, and Cancel answers false for it.
    if (m_host) m_dicTimers[id] = m_host->StartRoutine(Timer(weak_from_this(), id, seconds, std::move(call)));
    return id;
  }
  // True only for a timer that is still pending: one that has fired has already erased its entry,
  // and an unknown id has none.
  bool Cancel(int64_t id) {
    auto it = m_dicTimers.find(id);
    if (it == m_dicTimers.end()) return false;
    if (m_host) m_host->StopRoutine(it->second);
    m_dicTimers.erase(it);
    return true;
  }

 private:
  // Listeners are only ever added: the ones there when the event came are called, by
  // index (a listener may add another, which waits for the next event).
  static void Fire(const std::vector<LuaFunction>& listeners, std::span<const LuaValue> args) {
    for (size_t i = 0, count = listeners.size(); i < count; ++i) {
      // Copied rather than referenced, because push_back can move the vector's storage while the
      // script is running.
      LuaFunction f = listeners[i];  // the list may grow while f runs
      CallScript(f, args);
    }
  }
  static engine::Routine Timer(std::weak_ptr<ScriptBridge> bridge, int64_t id, float seconds, LuaFunction call) {
    co_await engine::WaitSeconds(seconds);
    // The environment may have closed during the wait; the script function is then not called.
    auto self = bridge.lock();
    if (!self) co_return;
    // Erased before the call, so a script that cancels its own timer from inside it gets false and
    // does not stop the routine that is running it.
    self->m_dicTimers.erase(id);
    CallScript(call, std::span<const LuaValue>());
  }

  engine::Ref<engine::Component> m_host;               // owns the timers' routines
  int m_nEventsId = 0;                                  // our entry in GameEvents
  std::map<int64_t, engine::RoutineRef> m_dicTimers;    // pending timers by id
  // Counts up from 1 and is never set back, so no id is used twice within a bridge.
  int64_t m_nNextTimer = 1;
};

// Scripts get -1 while hub.BH is not set, which keeps that case apart from a level of 0 stars.
int CurrentStars() {
  MainManager& hub = MainManager::Instance();
  return hub.BH ? static_cast<int>(hub.BH->GetCurStarLevel()) : -1;
}

void InstallScriptApi(engine::LuaEnv& env, engine::Component& host) {
  auto bridge = std::make_shared<ScriptBridge>(host);
  env.SetFunction("Quillo.Log", [](const LuaValues& args, LuaValues&) {
    std::string line;
    // Joins the arguments with single spaces, so "a" and "b" give "a b". The space depends on line
    // being non-empty, so empty texts at the start add none.
    for (const LuaValue& v : args) line += (line.empty() ? "" : " ") + engine::LuaToString(v);
    engine::Log::Info("[Lua] " + line);
  });
  env.SetFunction("Quillo.GetLevel", [](const LuaValues&, LuaValues& out) {
    MainManager& hub = MainManager::Instance();
    // Read afresh on each call, with 0 as the answer while hub.CH is not set.
    out.emplace_back(int64_t{hub.CH ? hub.CH->CurLevel : 0});
  });
  env.SetFunction("Quillo.GetMap", [](const LuaValues&, LuaValues& out) {
    out.emplace_back(int64_t{DataManager::Instance().GetParameter1()});
  });
  env.SetFunction("Quillo.GetStars", [](const LuaValues&, LuaValues& out) { out.emplace_back(int64_t{CurrentStars()}); });
  env.SetFunction("Quillo.GetCoins", [](const LuaValues&, LuaValues& out) {
    out.emplace_back(int64_t{DataManager::Instance().GH.GetGold()});
  });
  env.SetFunction("Quillo.GetTime", [](const LuaValues&, LuaValues& out) { out.emplace_back(engine::Time::Now()); });

  // One installer for the three event calls: the member pointer picks the list, and the captured
  // bridge keeps that list alive as long as the function exists. Only the pointer of name is kept,
  // so it has to be a literal or live as long as the environment.
  auto listen = [&env, bridge](const char* name, std::vector<LuaFunction> ScriptBridge::*list) {
    env.SetFunction(std::string("Quillo.") + name, [bridge, list, name](const LuaValues& args, LuaValues&) {
      ((*bridge).*list).push_back(Function(args, 0, name));
    });
  };
  listen("OnStarsChanged", &ScriptBridge::m_lisStars);
  listen("OnLevelEnded", &ScriptBridge::m_lisEnded);
  listen("OnBalloonPopped", &ScriptBridge::m_lisPopped);

  env.SetFunction("Quillo.ShowEffect", [](const LuaValues& args, LuaValues& out) {
    const char* call = "Quillo.ShowEffect";
    std::string name = Text(args, 0, call);
    engine::Vec3 at = Position(args, 1, call);
    // The name is argument 0 and the position takes 1 to 3, which leaves 4 for the optional
    // lifetime.
    auto seconds = static_cast<float>(OptionalNumber(args, 4, call, kEffectSeconds));
    MainMono* com = MainManager::Instance().Com;
    // Without an entry component or an effect group the effect is asked for with no parent.
    engine::Transform* parent = com && com->m_tranEffectGroup ? com->m_tranEffectGroup.Get() : nullptr;
    // The script only learns whether an effect was made; it gets no handle to the scene object.
    out.emplace_back(ToolsManager::Instance().ShowEffect(name, at, engine::Vec3::Zero(), seconds, parent) != nullptr);
  });
  env.SetFunction("Quillo.ShowTextEffect", [](const LuaValues& args, LuaValues& out) {
    const char* call = "Quillo.ShowTextEffect";
    std::string text = Text(args, 0, call);
    engine::Vec3 at = Position(args, 1, call);
    auto seconds = static_cast<float>(OptionalNumber(args, 4, call, kTextEffectSeconds));
    out.emplace_back(ShowScriptTextEffect(text, at, seconds) != nullptr);
  });
  // A text put together from a pattern of the string table: "{0}连击！" -> "Combo x5!".
  env.SetFunction("Quillo.Format", [](const LuaValues& args, LuaValues& out) {
    std::vector<std::string> values;
    // Starts after the pattern, so the script's second argument becomes values[0], the one meant
    // for {0}.
    for (std::size_t i = 1; i < args.size(); ++i) values.push_back(engine::LuaToString(args[i]));
    out.emplace_back(engine::Locale::Get().Format(Text(args, 0, "Quillo.Format"), values));
  });
  env.SetFunction("Quillo.After", [bridge](const LuaValues& args, LuaValues& out) {
    auto seconds = static_cast<float>(Number(args, 0, "Quillo.After"));
    out.emplace_back(bridge->After(seconds, Function(args, 1, "Quillo.After")));
  });
  env.SetFunction("Quillo.Cancel", [bridge](const LuaValues& args, LuaValues& out) {
    // The id comes back as a double, which is exact up to 2^53, far above what counting from 1
    // reaches.
    out.emplace_back(bridge->Cancel(static_cast<int64_t>(Number(args, 0, "Quillo.Cancel"))));
  });
}

}  // namespace

void RegisterScriptApi() {
  static bool done = false;
  if (done) return;
  done = true;
  // Passes the function itself, so nothing is installed here; that happens when the host calls it
  // with an environment.
  Hotfix::MainLuaEnter::AddScriptApi(InstallScriptApi);
}

}  // namespace proQuillo
