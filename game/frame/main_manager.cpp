/*
 * Pairs seven events with seven maps: registering and unregistering work on both, while an Invoke
 * touches the event alone. Init empties the events, gives each a new map, publishes the hub as
 * FrameHooks, builds the gameplay handlers and then announces Runtime. A state change is passed on
 * to handlers, a step change is just stored and logged.
 */
#include "game/frame/main_manager.h"

#include "engine/core/log.h"

namespace proQuillo {

MainManager& MainManager::Instance() {
  // Never destroyed: handlers of other long-lived objects stay registered until the process ends.
  static MainManager* instance = new MainManager();
  return *instance;
}

void MainManager::Init() {
  // Init runs once at start-up; should it run again, events and maps start over together so
  // that neither keeps entries the other has forgotten.
  m_UpdateEvent.Clear();
  m_FixedUpdateEvent.Clear();
  m_LateUpdateEvent.Clear();
  m_EFSwitchEvent.Clear();
  m_OneSecondEvent.Clear();
  m_FixedTimeEvent.Clear();
  m_GameStateEvent.Clear();
  m_dicUpdate.emplace();
  m_dicFixedUpdate.emplace();
  m_dicLateUpdate.emplace();
  m_dicEFSwitchEvent.emplace();
  m_dicOneSecondEvent.emplace();
  m_dicFixedTimeEvent.emplace();
  m_dicGameStateEvent.emplace();
  // Comes before CreateHandlers too, so that a handler registering its ticks through FrameHooks
  // finds the hub already installed.
  FrameHooks::Install(this);

  // The gameplay handlers made here register their ticks, so the maps above come first.
  CreateHandlers();
  // Handlers registered while CreateHandlers ran hear this first Runtime. One registered after
  // Init does not, and has to read GetGameState for its starting value.
  SetGameState(GameState::Runtime);
}

// Five of the seven callback types are aliases of the same engine::Handler<>, so the compiler
// cannot catch a mismatched pair: the event and the map named in a Register call must be the ones
// its Unregister names.
void MainManager::RegisterUpdate(const UpdateEvent& callback) { RegisterHandler(m_UpdateEvent, m_dicUpdate, callback); }
void MainManager::UnregisterUpdate(const UpdateEvent& callback) { UnregisterHandler(m_UpdateEvent, m_dicUpdate, callback); }
void MainManager::InvokeUpdate() { m_UpdateEvent.Invoke(); }

void MainManager::RegisterFixedUpdate(const FixedUpdateEvent& callback) {
  RegisterHandler(m_FixedUpdateEvent, m_dicFixedUpdate, callback);
}
void MainManager::UnregisterFixedUpdate(const FixedUpdateEvent& callback) {
  UnregisterHandler(m_FixedUpdateEvent, m_dicFixedUpdate, callback);
}
void MainManager::InvokeFixedUpdate() { m_FixedUpdateEvent.Invoke(); }

void MainManager::RegisterLateUpdate(const LateUpdateEvent& callback) {
  RegisterHandler(m_LateUpdateEvent, m_dicLateUpdate, callback);
}
void MainManager::UnregisterLateUpdate(const LateUpdateEvent& callback) {
  UnregisterHandler(m_LateUpdateEvent, m_dicLateUpdate, callback);
}
void MainManager::InvokeLateUpdate() { m_LateUpdateEvent.Invoke(); }

void MainManager::RegisterOneSecond(const OneSecondEvent& callback) {
  RegisterHandler(m_OneSecondEvent, m_dicOneSecondEvent, callback);
}
void MainManager::UnregisterOneSecond(const OneSecondEvent& callback) {
  UnregisterHandler(m_OneSecondEvent, m_dicOneSecondEvent, callback);
}
// Driven by MainMono's one-second routine, which starts its next wait after the handlers have
// returned.
void MainManager::InvokeOneSecond() { m_OneSecondEvent.Invoke(); }

void MainManager::RegisterFixedTime(const FixedTimeEvent& callback) {
  RegisterHandler(m_FixedTimeEvent, m_dicFixedTimeEvent, callback);
}
void MainManager::UnregisterFixedTime(const FixedTimeEvent& callback) {
  UnregisterHandler(m_FixedTimeEvent, m_dicFixedTimeEvent, callback);
}
void MainManager::InvokeFixedTime() { m_FixedTimeEvent.Invoke(); }

void MainManager::RegisterEFSwitch(const EFSwitchEvent& callback) {
  RegisterHandler(m_EFSwitchEvent, m_dicEFSwitchEvent, callback);
}
void MainManager::UnregisterEFSwitch(const EFSwitchEvent& callback) {
  UnregisterHandler(m_EFSwitchEvent, m_dicEFSwitchEvent, callback);
}
void MainManager::InvokeEFSwitch(bool bo) { m_EFSwitchEvent.Invoke(bo); }

void MainManager::RegisterGameState(const GameStateChange& callback) {
  RegisterHandler(m_GameStateEvent, m_dicGameStateEvent, callback);
}
void MainManager::UnregisterGameState(const GameStateChange& callback) {
  UnregisterHandler(m_GameStateEvent, m_dicGameStateEvent, callback);
}
// A handler called this way can find that GetGameState differs from its argument.
void MainManager::InvokeGameState(GameState bo) { m_GameStateEvent.Invoke(bo); }

// The state is stored before the handlers run, so one that asks GetGameState sees the new value.
// An unchanged state is not filtered out: setting Stop twice calls the handlers twice.
void MainManager::SetGameState(GameState state) {
  myGameState = state;
  m_GameStateEvent.Invoke(myGameState);
  engine::Log::Info("游戏状态:" + GameStateName(myGameState));
}

void MainManager::SetGameStep(GameStep step) {
  myStep = step;
  engine::Log::Info("游戏进程:" + GameStepName(myStep));
}

}  // namespace proQuillo
