#pragma once
// DataManager, the player data store: coins, best record, two spare counters, skins and the
// three switches, in memory and in the engine's settings store, with listeners told of coin
// and counter changes. It hands the work to three holders: GH (coins and counters), SDH
// (skins) and SH (switches).
//
// Init loads every value once at start-up; from then on memory is the working copy and each
// setter writes its key at once (SetGold writes all three integer keys).
//
// Listener registries work like the hub's (handler_registry.h), but a refused registration or
// unregistration writes a warning line. Main thread only.
#include <string>
#include <vector>

#include "engine/core/handler.h"
#include "game/data/gold_handle.h"
#include "game/data/handler_registry.h"
#include "game/data/setting_data_handle.h"
#include "game/data/skin_data_handle.h"

namespace proQuillo {

class MainMono;

class DataManager {
 public:
  using MyMoneyChange = engine::Handler<const std::string&>;  // hears the coin text
  using MyParameter1Change = engine::Handler<int>;
  using MyParameter2Change = engine::Handler<int>;

  static DataManager& Instance();

  void SetComponent(MainMono* com) { Com = com; }
  // Creates the three listener maps, then loads the holders from the settings store.
  void Init();
  void RemoveAtAll() {}

  int GetGold() const { return GH.GetGold(); }
  void SetGold(int i) { GH.SetGold(i); }
  std::string GetStrGold() const { return GH.GetStrGold(); }
  static std::string CountStringGold(int money) { return GoldHandle::CountStringGold(money); }
  int GetBest() const { return GH.GetMyBest(); }
  void SetBest(int source) { GH.SetMyBest(source); }
  bool IncomeExpensesMoney(int money) { return GH.IncomeExpensesMoney(money); }

  void RegisterMoneyChange(const MyMoneyChange& callback);
  void UnregisterMoneyChange(const MyMoneyChange& callback);
  void InvokeMoneyChange(const std::string& str);
  void RegisterParameter1Change(const MyParameter1Change& callback);
  void UnregisterParameter1Change(const MyParameter1Change& callback);
  void InvokeParameter1Change(int value);
  void RegisterParameter2Change(const MyParameter2Change& callback);
  void UnregisterParameter2Change(const MyParameter2Change& callback);
  void InvokeParameter2Change(int value);

  int GetParameter1() const { return GH.GetParameter1(); }
  int GetParameter2() const { return GH.GetParameter2(); }
  void SetParameter1(int num) { GH.SetParameter1(num); }
  void SetParameter2(int num) { GH.SetParameter2(num); }
  bool IncomeExpensesParameter1(int money) { return GH.IncomeExpensesParameter1(money); }
  bool IncomeExpensesParameter2(int money) { return GH.IncomeExpensesParameter2(money); }
  void SaveMoneyData() { GH.SaveMoneyData(); }

  bool GetTogMusic() const { return SH.GetTogMusic(); }
  bool GetTogSound() const { return SH.GetTogSound(); }
  bool GetTogShake() const { return SH.GetTogShake(); }
  void SetTogMusic(int music) { SH.SetTogMusic(music); }
  void SetTogSound(int sound) { SH.SetTogSound(sound); }
  void SetTogShake(int shake) { SH.SetTogShake(shake); }
  const std::string& GetLanguage() const { return SH.GetLanguage(); }
  void SetLanguage(const std::string& language) { SH.SetLanguage(language); }

  int GetSelectID() const { return SDH.GetSelectID(); }
  void SetSelectID(int n) { SDH.SetSelectID(n); }
  std::vector<int> GetSkinLockState() const { return SDH.GetSkinLockState(); }
  void SetSkinLockState(const std::vector<int>& lis) { SDH.SetSkinLockState(lis); }
  void SaveSkinData() { SDH.SaveSkinData(); }

  MainMono* Com = nullptr;  // the scene entry component
  GoldHandle GH;            // coins, best record, counters
  SkinDataHandle SDH;       // skin lock states and the selected skin
  SettingDataHandle SH;     // music, sound and vibration switches

 private:
  DataManager() = default;

  HandlerEvent<const std::string&> m_MyMoneyChangeEvent;  // coin listeners
  HandlerMap<const std::string&> m_dicMoneyChange;
  HandlerEvent<int> m_MyParameter1ChangeEvent;            // counter-1 listeners
  HandlerMap<int> m_dicParameter1Change;
  HandlerEvent<int> m_MyParameter2ChangeEvent;            // counter-2 listeners
  HandlerMap<int> m_dicParameter2Change;
};

}  // namespace proQuillo
