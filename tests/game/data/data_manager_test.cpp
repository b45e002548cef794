// The player data store on a real settings store: first-run seeding, coins and counters with
// their limits and listeners, the coin text, skins and switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/settings_store.h"
#include "game/data/data_manager.h"
#include "game/data/player_keys.h"
#include "harness.h"

namespace proQuillo {
namespace {

namespace Keys = PlayerKeys;

// Listens to coins and both counters, writing what it hears into a journal.
struct Display {
  std::vector<std::string> heard;
  void Coins(const std::string& text) { heard.push_back(text); }
  void Counter1(int v) { heard.push_back("p1=" + std::to_string(v)); }
  void Counter2(int v) { heard.push_back("p2=" + std::to_string(v)); }
  DataManager::MyMoneyChange CoinsHandler() { return DataManager::MyMoneyChange(this, &Display::Coins); }
  DataManager::MyParameter1Change Counter1Handler() { return DataManager::MyParameter1Change(this, &Display::Counter1); }
  DataManager::MyParameter2Change Counter2Handler() { return DataManager::MyParameter2Change(this, &Display::Counter2); }
};

class DataStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(store.Open((h.DataDir() / "settings.db").string())); }
  void TearDown() override { store.Close(); }
  // Loads the store's values as start-up does.
  DataManager& Loaded() {
    data.Init();
    return data;
  }
  quillo::test::Harness h;
  engine::SettingsStore& store = engine::SettingsStore::Get();
  DataManager& data = DataManager::Instance();
};

TEST_F(DataStoreTest, AFirstRunSeedsExactlyTheStartingDataAndTheStoreReadsItBack) {
  SeedFirstRunData();
  EXPECT_EQ(store.GetInt(Keys::CurLevel, -1), 0);
  EXPECT_EQ(store.GetInt(Keys::MyMoney, -1), 0);
  EXPECT_EQ(store.GetInt(Keys::MyBest), 1);
  EXPECT_EQ(store.GetInt(Keys::CurSkinIndex), 1);
  EXPECT_EQ(store.GetString(Keys::SkinLockState), "100000000");
  EXPECT_EQ(store.GetInt(Keys::SelectID), 1);
  EXPECT_EQ(store.GetInt(Keys::TogMusic), 1);
  EXPECT_EQ(store.GetInt(Keys::TogSound), 1);
  EXPECT_EQ(store.GetInt(Keys::TogShake), 1);
  for (const char* unseeded : {Keys::MyParameter1, Keys::MyParameter2, Keys::MaxRoundCount, Keys::BGSoundSwitch,
                               Keys::FMouseSwitch, Keys::UnrealUid, Keys::PlayerAvatar})
    EXPECT_FALSE(store.HasKey(unseeded)) << unseeded;

  DataManager& d = Loaded();
  EXPECT_EQ(d.GetGold(), 0);
  EXPECT_EQ(d.GetBest(), 1);
  EXPECT_EQ(d.GetSelectID(), 1);
  EXPECT_EQ(d.GetSkinLockState(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(d.GetTogMusic() && d.GetTogSound() && d.GetTogShake());
}

TEST_F(DataStoreTest, SeedingDependsOnTheBestRecordAlone) {
  // A best record of 1 or more means an earlier run, even with every other key missing.
  store.SetInt(Keys::MyBest, 1);
  SeedFirstRunData();
  EXPECT_FALSE(store.HasKey(Keys::MyMoney));
  EXPECT_FALSE(store.HasKey(Keys::SkinLockState));

  // Zero or below marks a first run again; what is there is overwritten.
  store.SetInt(Keys::MyBest, -3);
  store.SetInt(Keys::MyMoney, 700);
  SeedFirstRunData();
  EXPECT_EQ(store.GetInt(Keys::MyBest), 1);
  EXPECT_EQ(store.GetInt(Keys::MyMoney, -1), 0);
}

TEST_F(DataStoreTest, InitLoadsEveryValueFromTheStore) {
  store.SetInt(Keys::MyMoney, 321);
  store.SetInt(Keys::MyBest, 7);
  store.SetInt(Keys::MyParameter1, 12);
  store.SetInt(Keys::MyParameter2, 34);
  store.SetString(Keys::SkinLockState, "101000011");
  store.SetInt(Keys::SelectID, 3);
  store.SetInt(Keys::TogMusic, 0);
  store.SetInt(Keys::TogSound, 2);  // any non-zero value is on
  store.SetInt(Keys::TogShake, 0);
  DataManager& d = Loaded();
  EXPECT_EQ(d.GH.m_myMoney, 321);
  EXPECT_EQ(d.GetStrGold(), "321");
  EXPECT_EQ(d.GetBest(), 7);
  EXPECT_EQ(d.GetParameter1(), 12);
  EXPECT_EQ(d.GetParameter2(), 34);
  EXPECT_EQ(d.GetSkinLockState(), (std::vector<int>{1, 0, 1, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(d.GetSelectID(), 3);
  EXPECT_FALSE(d.GetTogMusic());
  EXPECT_TRUE(d.GetTogSound());
  EXPECT_FALSE(d.GetTogShake());
}

// A lock text of fewer states than skins would show skins locked that no purchase can mark:
// it is padded with locked states, stored, and named in a warning.
TEST_F(DataStoreTest, ShortLockTextsArePaddedToEverySkinOnLoad) {
  struct Case {
    const char* stored;
    const char* repaired;
  };
  const Case cases[] = {
      {"", "100000000"},          {"1", "100000000"},         {"11", "110000000"},
      {"10100001", "101000010"},  {"100000000", "100000000"}, {"1111111111", "1111111111"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    h.ClearLogs();
    store.SetString(Keys::SkinLockState, c.stored);
    DataManager& d = Loaded();
    EXPECT_EQ(store.GetString(Keys::SkinLockState), c.repaired);
    EXPECT_EQ(d.GetSkinLockState(), SkinDataHandle::LockTextToList(c.repaired));
    EXPECT_EQ(h.Count(engine::LogLevel::Warning, "stored skin locks"), std::string(c.stored) == c.repaired ? 0 : 1);
  }
  // A purchase now marks the skin it charges for.
  store.SetString(Keys::SkinLockState, "1");
  DataManager& d = Loaded();
  std::vector<int> locks = d.GetSkinLockState();
  locks[8] = 1;
  d.SetSkinLockState(locks);
  EXPECT_EQ(store.GetString(Keys::SkinLockState), "100000001");
}

TEST_F(DataStoreTest, CoinIncomeStopsAt9999AndAnExpenseMustBeCovered) {
  struct Case {
    int held, amount;
    bool accepted;
    int after;
  };
  const Case cases[] = {
      {5000, 5000, true, 9999},  {5000, 4999, true, 9999}, {9999, 1, true, 9999}, {0, 10000, true, 9999},
      {0, 2147483647, true, 9999}, {120, 0, true, 120},    {500, -500, true, 0},  {499, -500, false, 499},
      {0, -1, false, 0},         {100, -2147483647 - 1, false, 100},
  };
  for (const Case& c : cases) {
    DataManager& d = Loaded();
    Display display;
    d.RegisterMoneyChange(display.CoinsHandler());
    d.GH.m_myMoney = c.held;  // in memory only: a refusal must leave the store untouched
    store.DeleteKey(Keys::MyMoney);

    EXPECT_EQ(d.IncomeExpensesMoney(c.amount), c.accepted) << c.held << " + " << c.amount;
    EXPECT_EQ(d.GetGold(), c.after) << c.held << " + " << c.amount;
    // Listeners hear the balance either way, so a display can refresh.
    EXPECT_EQ(display.heard, std::vector<std::string>{DataManager::CountStringGold(c.after)});
    if (c.accepted)
      EXPECT_EQ(store.GetInt(Keys::MyMoney, -1), c.after);
    else
      EXPECT_FALSE(store.HasKey(Keys::MyMoney)) << "a refused expense wrote the balance";
  }
}

TEST_F(DataStoreTest, SetGoldHasNoLimitTellsNoOneAndWritesAllThreeIntegers) {
  DataManager& d = Loaded();
  Display display;
  d.RegisterMoneyChange(display.CoinsHandler());
  d.GH.m_myParameter1 = 4;
  d.GH.m_myParameter2 = 5;
  d.SetGold(20000);
  EXPECT_EQ(d.GetGold(), 20000);
  EXPECT_TRUE(display.heard.empty());
  EXPECT_EQ(store.GetInt(Keys::MyMoney), 20000);
  EXPECT_EQ(store.GetInt(Keys::MyParameter1), 4);
  EXPECT_EQ(store.GetInt(Keys::MyParameter2), 5);

  d.SetBest(9);
  EXPECT_EQ(store.GetInt(Keys::MyBest), 9);
}

TEST_F(DataStoreTest, TheCoinTextShortensAbove1000) {
  struct Case {
    int money;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},          {-5, "-5"},          {1000, "1000"},       {1001, "1.0K"},
      {1099, "1.0K"},    {1500, "1.5K"},      {9999, "9.9K"},       {20000, "20.0K"},
      {499999, "499.9K"}, {500000, "0.5M"},   {1234567, "1.2M"},    {16777217, "16.7M"},  // as a float: 16777216
      {2147483647, "2147.4M"}, {-2147483647 - 1, "-2147483648"},
  };
  for (const Case& c : cases) EXPECT_EQ(DataManager::CountStringGold(c.money), c.text) << c.money;
}

TEST_F(DataStoreTest, CountersHaveNoUpperLimitAndRefuseLargerExpenses) {
  DataManager& d = Loaded();
  Display display;
  d.RegisterParameter1Change(display.Counter1Handler());
  d.RegisterParameter2Change(display.Counter2Handler());

  d.SetParameter1(9999);
  EXPECT_TRUE(d.IncomeExpensesParameter1(5000));
  EXPECT_EQ(store.GetInt(Keys::MyParameter1), 14999);
  store.DeleteKey(Keys::MyParameter1);
  EXPECT_FALSE(d.IncomeExpensesParameter1(-15000));
  EXPECT_FALSE(store.HasKey(Keys::MyParameter1));
  EXPECT_TRUE(d.IncomeExpensesParameter1(-14999));
  EXPECT_EQ(store.GetInt(Keys::MyParameter1, -1), 0);

  d.SetParameter2(2147483000);
  EXPECT_TRUE(d.IncomeExpensesParameter2(1000));  // past the int32 range: stops at its top
  EXPECT_EQ(d.GetParameter2(), 2147483647);
  EXPECT_EQ(display.heard,
            (std::vector<std::string>{"p1=9999", "p1=14999", "p1=14999", "p1=0", "p2=2147483000", "p2=2147483647"}));
}

TEST_F(DataStoreTest, ListenerRegistriesKeepOneEntryAHandlerAndLogTheirOwnMessages) {
  DataManager& d = Loaded();
  Display display;
  h.ClearLogs();
  d.RegisterMoneyChange(display.CoinsHandler());
  d.RegisterMoneyChange(display.CoinsHandler());
  d.RegisterParameter1Change(display.Counter1Handler());
  d.RegisterParameter1Change(display.Counter1Handler());
  d.RegisterParameter2Change(display.Counter2Handler());
  d.RegisterParameter2Change(display.Counter2Handler());
  EXPECT_EQ(h.Count(engine::LogLevel::Warning, "UIManager __RegisterMoneyChange m_dicMoneyChange is null or has Key"), 1);
  EXPECT_EQ(h.Count(engine::LogLevel::Warning, "UIManager __RegisterCrownChange m_dicCrownChange is null or has Key"), 1);
  EXPECT_EQ(h.Logs().size(), 2u);  // a second counter-1 registration says nothing

  d.InvokeMoneyChange("42");
  d.InvokeParameter1Change(1);
  d.InvokeParameter2Change(2);
  EXPECT_EQ(display.heard, (std::vector<std::string>{"42", "p1=1", "p2=2"}));

  // Freshly built handler values find the registered entries; a second removal is refused.
  display.heard.clear();
  h.ClearLogs();
  for (int round = 0; round < 2; ++round) {
    d.UnregisterMoneyChange(display.CoinsHandler());
    d.UnregisterParameter1Change(display.Counter1Handler());
    d.UnregisterParameter2Change(display.Counter2Handler());
  }
  EXPECT_EQ(h.Count(engine::LogLevel::Warning, "UIManager __UnregisterMoneyChange m_dicMoneyChange is null or has Key"), 1);
  EXPECT_EQ(h.Count(engine::LogLevel::Warning, "UIManager __UnregisterKeyChange m_dicKeyChange is null or has Key"), 1);
  EXPECT_EQ(h.Count(engine::LogLevel::Warning, "UIManager __UnregisterCrownChange m_dicCrownChange is null or has Key"), 1);
  EXPECT_TRUE(d.IncomeExpensesMoney(5));
  d.SetParameter1(3);
  d.SetParameter2(4);
  EXPECT_TRUE(display.heard.empty());
}

TEST_F(DataStoreTest, LockStatesReadOneEntryPerTextUnit) {
  struct Case {
    std::string text;
    std::vector<int> states;
  };
  const Case cases[] = {
      {"100000000", {1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"1a0", {1, 1, 0}},
      {"", {}},
      {"\xC3\xA9" "0", {1, 0}},            // é: one unit
      {"\xF0\x9F\x98\x80" "0", {1, 1, 0}},  // an emoji: two units
      {"\xFF" "0", {1, 0}},                // a stray byte: one replacement unit
  };
  for (const Case& c : cases) EXPECT_EQ(SkinDataHandle::LockTextToList(c.text), c.states) << c.text;
  // Loaded, the text of nine states reads as it is.
  store.SetString(Keys::SkinLockState, "1a0\xF0\x9F\x98\x80" "0000");
  EXPECT_EQ(Loaded().GetSkinLockState(), (std::vector<int>{1, 1, 0, 1, 1, 0, 0, 0, 0}));
}

TEST_F(DataStoreTest, LockStatesAndTheSelectedSkinAreWrittenAsTheyChange) {
  store.SetString(Keys::SkinLockState, "1a0000000");
  DataManager& d = Loaded();
  std::vector<int> states = d.GetSkinLockState();
  states[2] = 1;  // a fresh list: changing it changes nothing stored
  EXPECT_EQ(d.GetSkinLockState(), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0}));

  d.SetSkinLockState(d.GetSkinLockState());
  EXPECT_EQ(store.GetString(Keys::SkinLockState), "110000000");
  d.SetSkinLockState({});
  EXPECT_EQ(store.GetString(Keys::SkinLockState, "unset"), "");
  EXPECT_TRUE(d.GetSkinLockState().empty());

  d.SetSelectID(6);
  EXPECT_EQ(store.GetInt(Keys::SelectID), 6);
  d.SDH.m_skinLockState = "111";
  d.SDH.m_selectID = 2;
  d.SaveSkinData();
  EXPECT_EQ(store.GetString(Keys::SkinLockState), "111");
  EXPECT_EQ(store.GetInt(Keys::SelectID), 2);
}

TEST_F(DataStoreTest, SwitchesAreWrittenAtOnce) {
  DataManager& d = Loaded();
  d.SetTogMusic(0);
  d.SetTogSound(1);
  d.SetTogShake(0);
  EXPECT_FALSE(d.GetTogMusic());
  EXPECT_TRUE(d.GetTogSound());
  EXPECT_FALSE(d.GetTogShake());
  EXPECT_EQ(store.GetInt(Keys::TogMusic, -1), 0);
  EXPECT_EQ(store.GetInt(Keys::TogSound), 1);
  EXPECT_EQ(store.GetInt(Keys::TogShake, -1), 0);
  EXPECT_FALSE(Loaded().GetTogMusic());
}

// Before Init the listener maps do not exist: a registration is refused with its message.
// The check runs in a fresh process, where no other test has initialised the store.
bool RegistrationRefusedBeforeInit() {
  quillo::test::Harness h;
  Display display;
  DataManager::Instance().RegisterMoneyChange(display.CoinsHandler());
  DataManager::Instance().InvokeMoneyChange("1");
  return display.heard.empty() && h.Logged("UIManager __RegisterMoneyChange m_dicMoneyChange is null or has Key");
}

TEST(DataStoreBeforeInit, RegistrationIsRefusedWithItsMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RegistrationRefusedBeforeInit() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace proQuillo
