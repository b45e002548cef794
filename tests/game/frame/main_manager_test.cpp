// The hub's seven registries and its game state and step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/frame/main_manager.h"
#include "harness.h"

namespace proQuillo {
namespace {

using Journal = std::vector<std::string>;

// A registered object whose member functions write their name into a journal.
struct Listener {
  Journal* journal;
  std::string name;
  void Tick() { journal->push_back(name); }
  void Other() { journal->push_back(name + ".other"); }
  void Flag(bool bo) { journal->push_back(name + (bo ? ":true" : ":false")); }
  void State(GameState s) { journal->push_back(name + ":" + GameStateName(s)); }
};

MainManager::UpdateEvent TickOf(Listener& l) { return MainManager::UpdateEvent(&l, &Listener::Tick); }

class HubTest : public ::testing::Test {
 protected:
  // Init also makes the gameplay handlers, which report the saw and map objects this bare
  // scene lacks; the registries' own silence is what these tests watch.
  void SetUp() override {
    MainManager::Instance().Init();
    h.ClearLogs();
  }
  quillo::test::Harness h;
  MainManager& hub = MainManager::Instance();
  Journal journal;
};

// The five registries of handlers without arguments, as (register, unregister, invoke).
struct NoArgRegistry {
  const char* name;
  void (MainManager::*reg)(const engine::Handler<>&);
  void (MainManager::*unreg)(const engine::Handler<>&);
  void (MainManager::*invoke)();
};
const NoArgRegistry kNoArgRegistries[] = {
    {"Update", &MainManager::RegisterUpdate, &MainManager::UnregisterUpdate, &MainManager::InvokeUpdate},
    {"FixedUpdate", &MainManager::RegisterFixedUpdate, &MainManager::UnregisterFixedUpdate, &MainManager::InvokeFixedUpdate},
    {"LateUpdate", &MainManager::RegisterLateUpdate, &MainManager::UnregisterLateUpdate, &MainManager::InvokeLateUpdate},
    {"OneSecond", &MainManager::RegisterOneSecond, &MainManager::UnregisterOneSecond, &MainManager::InvokeOneSecond},
    {"FixedTime", &MainManager::RegisterFixedTime, &MainManager::UnregisterFixedTime, &MainManager::InvokeFixedTime},
};

TEST_F(HubTest, EachRegistryCallsInRegistrationOrderOnceAHandlerAndOnlyItsOwn) {
  for (const NoArgRegistry& r : kNoArgRegistries) {
    hub.Init();
    h.ClearLogs();
    Listener a{&journal, "a"}, b{&journal, "b"}, c{&journal, "c"};
    std::invoke(r.reg, hub, TickOf(b));
    std::invoke(r.reg, hub, TickOf(a));
    std::invoke(r.reg, hub, TickOf(b));  // a second registration adds nothing
    std::invoke(r.reg, hub, engine::Handler<>(&b, &Listener::Other));  // another member function of b is another handler
    std::invoke(r.reg, hub, TickOf(c));
    for (const NoArgRegistry& other : kNoArgRegistries)
      if (&other != &r) std::invoke(other.invoke, hub);
    EXPECT_TRUE(journal.empty()) << r.name << " handlers ran from another registry";
    journal.clear();
    std::invoke(r.invoke, hub);
    EXPECT_EQ(journal, (Journal{"b", "a", "b.other", "c"})) << r.name;

    // Unregistering with a freshly built value removes b once and for all, despite the
    // double registration; an absent handler changes nothing.
    journal.clear();
    std::invoke(r.unreg, hub, TickOf(b));
    Listener stranger{&journal, "x"};
    std::invoke(r.unreg, hub, TickOf(stranger));
    std::invoke(r.invoke, hub);
    EXPECT_EQ(journal, (Journal{"a", "b.other", "c"})) << r.name;
    journal.clear();
  }
  EXPECT_EQ(h.Count(engine::LogLevel::Warning) + h.Count(engine::LogLevel::Error), 0);
}

TEST_F(HubTest, SwitchAndGameStateRegistriesPassTheirValue) {
  Listener a{&journal, "a"}, b{&journal, "b"};
  hub.RegisterEFSwitch(MainManager::EFSwitchEvent(&a, &Listener::Flag));
  hub.RegisterEFSwitch(MainManager::EFSwitchEvent(&b, &Listener::Flag));
  hub.RegisterEFSwitch(MainManager::EFSwitchEvent(&a, &Listener::Flag));
  hub.RegisterGameState(MainManager::GameStateChange(&b, &Listener::State));
  hub.InvokeEFSwitch(true);
  hub.InvokeGameState(GameState::Stop);
  EXPECT_EQ(journal, (Journal{"a:true", "b:true", "b:Stop"}));
  // Invoking tells the handlers without storing the state.
  EXPECT_EQ(hub.GetGameState(), GameState::Runtime);

  journal.clear();
  hub.UnregisterEFSwitch(MainManager::EFSwitchEvent(&a, &Listener::Flag));
  hub.UnregisterGameState(MainManager::GameStateChange(&b, &Listener::State));
  hub.InvokeEFSwitch(false);
  hub.InvokeGameState(GameState::Runtime);
  EXPECT_EQ(journal, (Journal{"b:false"}));
}

// Changes made by handlers during a call: the call runs over the entries it began with.
struct Mutator {
  MainManager* hub;
  Journal* journal;
  Listener* victim = nullptr;     // unregistered by Kill
  Listener* newcomer = nullptr;   // registered by Recruit
  void Leave() {
    journal->push_back("leave");
    hub->UnregisterUpdate(MainManager::UpdateEvent(this, &Mutator::Leave));
  }
  void Kill() {
    journal->push_back("kill");
    hub->UnregisterUpdate(TickOf(*victim));
  }
  void Recruit() {
    journal->push_back("recruit");
    hub->RegisterUpdate(TickOf(*newcomer));
  }
};

TEST_F(HubTest, AHandlerThatLeavesDuringItsCallIsNotCalledAgainAndTheRestStillRun) {
  Mutator m{&hub, &journal};
  Listener after{&journal, "after"};
  hub.RegisterUpdate(MainManager::UpdateEvent(&m, &Mutator::Leave));
  hub.RegisterUpdate(TickOf(after));
  hub.InvokeUpdate();
  hub.InvokeUpdate();
  EXPECT_EQ(journal, (Journal{"leave", "after", "after"}));
}

TEST_F(HubTest, RemovalByAnEarlierHandlerTakesEffectNextTickAndSoDoesAnAddition) {
  Listener victim{&journal, "victim"}, newcomer{&journal, "newcomer"};
  Mutator m{&hub, &journal, &victim, &newcomer};
  hub.RegisterUpdate(MainManager::UpdateEvent(&m, &Mutator::Kill));
  hub.RegisterUpdate(MainManager::UpdateEvent(&m, &Mutator::Recruit));
  hub.RegisterUpdate(TickOf(victim));
  hub.InvokeUpdate();
  EXPECT_EQ(journal, (Journal{"kill", "recruit", "victim"}));
  journal.clear();
  hub.InvokeUpdate();
  EXPECT_EQ(journal, (Journal{"kill", "recruit", "newcomer"}));
}

TEST_F(HubTest, WritingTheGameStateTellsHandlersThenLogsTheStoredName) {
  // A handler that changes the state again: the log names the state stored last.
  struct Flipper {
    MainManager* hub;
    Journal* journal;
    void State(GameState s) {
      journal->push_back(GameStateName(s));
      if (s == GameState::Stop) hub->SetGameState(GameState::Runtime);
    }
  } flipper{&hub, &journal};
  hub.RegisterGameState(MainManager::GameStateChange(&flipper, &Flipper::State));
  h.ClearLogs();
  hub.SetGameState(GameState::Stop);
  EXPECT_EQ(journal, (Journal{"Stop", "Runtime"}));
  EXPECT_EQ(hub.GetGameState(), GameState::Runtime);
  ASSERT_EQ(h.Logs().size(), 2u);
  EXPECT_EQ(h.Logs()[0].message, "游戏状态:Runtime");  // the inner write
  EXPECT_EQ(h.Logs()[1].message, "游戏状态:Runtime");  // the outer write logs what is stored after its handlers
}

TEST_F(HubTest, InitSetsRuntimeAndTheStepIsLoggedWithoutTellingAnyone) {
  h.ClearLogs();
  hub.Init();
  EXPECT_EQ(hub.GetGameState(), GameState::Runtime);
  EXPECT_TRUE(h.Logged("游戏状态:Runtime"));

  Listener l{&journal, "l"};
  hub.RegisterGameState(MainManager::GameStateChange(&l, &Listener::State));
  hub.SetGameStep(GameStep::Balloon);
  EXPECT_EQ(hub.GetGameStep(), GameStep::Balloon);
  EXPECT_TRUE(h.Logged("游戏进程:Balloon"));
  EXPECT_TRUE(journal.empty());
}

// Before Init the registries do not exist: registering is ignored and nothing runs. The
// check runs in a fresh process, where no other test has initialised the hub.
bool NothingRunsBeforeInit() {
  Journal journal;
  Listener l{&journal, "l"};
  MainManager& hub = MainManager::Instance();
  hub.RegisterUpdate(TickOf(l));
  hub.RegisterGameState(MainManager::GameStateChange(&l, &Listener::State));
  hub.UnregisterLateUpdate(TickOf(l));
  hub.InvokeUpdate();
  hub.Init();
  hub.InvokeUpdate();
  hub.SetGameState(GameState::Stop);
  return journal.empty();
}

TEST(HubBeforeInit, RegistrationsAreIgnoredSilently) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(NothingRunsBeforeInit() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace proQuillo
