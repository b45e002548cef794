/*
 * Builds the one DataManager, sets up its three listener registries and passes change notices to
 * them. Each registry pairs an event, which Invoke calls, with a map that the register and
 * unregister calls update along with it. Init has to run before listeners register, because it
 * clears the events and replaces the maps, dropping earlier listeners.
 */
#include "game/data/data_manager.h"

#include "engine/core/log.h"

namespace proQuillo {

DataManager& DataManager::Instance() {
  // Never destroyed: the store serves until the process ends.
  static DataManager* instance = new DataManager();
  return *instance;
}

void DataManager::Init() {
  // Runs once at start-up; should it run again, events and maps start over together.
  m_MyMoneyChangeEvent.Clear();
  m_MyParameter1ChangeEvent.Clear();
  m_MyParameter2ChangeEvent.Clear();
  m_dicMoneyChange.emplace();
  m_dicParameter1Change.emplace();
  m_dicParameter2Change.emplace();

  // Each holder is replaced by a new one before its Init, so a repeated start does not build on
  // values left in memory.
  GH = GoldHandle();
  GH.Init();
  SDH = SkinDataHandle();
  SDH.Init();
  SH = SettingDataHandle();
  SH.Init();
}

void DataManager::RegisterMoneyChange(const MyMoneyChange& callback) {
  if (!RegisterHandler(m_MyMoneyChangeEvent, m_dicMoneyChange, callback))
    engine::Log::Warning("UIManager __RegisterMoneyChange m_dicMoneyChange is null or has Key");
}

void DataManager::UnregisterMoneyChange(const MyMoneyChange& callback) {
  if (!UnregisterHandler(m_MyMoneyChangeEvent, m_dicMoneyChange, callback))
    engine::Log::Warning("UIManager __UnregisterMoneyChange m_dicMoneyChange is null or has Key");
}

// Only tells the listeners: the stored coins are neither read nor changed here, so the caller
// supplies the text to show.
void DataManager::InvokeMoneyChange(const std::string& str) { m_MyMoneyChangeEvent.Invoke(str); }

void DataManager::RegisterParameter1Change(const MyParameter1Change& callback) {
  RegisterHandler(m_MyParameter1ChangeEvent, m_dicParameter1Change, callback);
}

void DataManager::UnregisterParameter1Change(const MyParameter1Change& callback) {
  if (!UnregisterHandler(m_MyParameter1ChangeEvent, m_dicParameter1Change, callback))
    engine::Log::Warning("UIManager __UnregisterKeyChange m_dicKeyChange is null or has Key");
}

// Passes the number on as given, without touching the counter that GH holds.
void DataManager::InvokeParameter1Change(int value) { m_MyParameter1ChangeEvent.Invoke(value); }

void DataManager::RegisterParameter2Change(const MyParameter2Change& callback) {
  if (!RegisterHandler(m_MyParameter2ChangeEvent, m_dicParameter2Change, callback))
    engine::Log::Warning("UIManager __RegisterCrownChange m_dicCrownChange is null or has Key");
}

void DataManager::UnregisterParameter2Change(const MyParameter2Change& callback) {
  if (!UnregisterHandler(m_MyParameter2ChangeEvent, m_dicParameter2Change, callback))
    engine::Log::Warning("UIManager __UnregisterCrownChange m_dicCrownChange is null or has Key");
}

void DataManager::InvokeParameter2Change(int value) { m_MyParameter2ChangeEvent.Invoke(value); }

}  // namespace proQuillo
