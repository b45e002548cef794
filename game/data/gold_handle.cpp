#include "game/data/gold_handle.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "engine/core/settings_store.h"
#include "game/data/data_manager.h"
#include "game/data/player_keys.h"

namespace proQuillo {
namespace {

// The whole part of v / divisor, a tenth of it with one decimal, then the suffix: 1099 with
// divisor 100 gives "1.0K".
std::string ShortForm(float v, float divisor, const char* suffix) {
  double tenths = static_cast<int>(v / divisor) * 0.1;
  char text[64];
  auto end = std::to_chars(text, text + sizeof(text), tenths, std::chars_format::fixed, 1).ptr;
  return std::string(text, end) + suffix;
}

// Adds amount to the counter; false, leaving it alone, for an expense larger than the counter.
// The counters have no upper limit of their own; a sum past the int32 range stops at its top.
bool ApplyCounterChange(int& counter, int amount) {
  std::int64_t sum = static_cast<std::int64_t>(counter) + amount;
  if (amount < 0 && sum < 0) return false;
  if (sum > std::numeric_limits<int>::max()) sum = std::numeric_limits<int>::max();
  counter = static_cast<int>(sum);
  return true;
}

}  // namespace

void GoldHandle::Init() {
  auto& store = engine::SettingsStore::Get();
  m_myMoney = store.GetInt(PlayerKeys::MyMoney);
  m_myBest = store.GetInt(PlayerKeys::MyBest);
  m_myParameter1 = store.GetInt(PlayerKeys::MyParameter1);
  m_myParameter2 = store.GetInt(PlayerKeys::MyParameter2);
}

void GoldHandle::SetGold(int i) {
  m_myMoney = i;
  SaveMoneyData();
}

std::string GoldHandle::CountStringGold(int money) {
  float v = static_cast<float>(money);
  if (v > 1000 && v < 500000) return ShortForm(v, 100, "K");
  if (v >= 500000) return ShortForm(v, 100000, "M");
  // Every int32 is a whole float, so the plain form never has decimals.
  return std::to_string(static_cast<long long>(v));
}

void GoldHandle::SetMyBest(int source) {
  m_myBest = source;
  engine::SettingsStore::Get().SetInt(PlayerKeys::MyBest, m_myBest);
}

bool GoldHandle::IncomeExpensesMoney(int money) {
  DataManager& data = DataManager::Instance();
  std::int64_t held = m_myMoney;
  if (money < 0) {
    if (held < -static_cast<std::int64_t>(money)) {
      data.InvokeMoneyChange(CountStringGold(m_myMoney));
      return false;
    }
    m_myMoney = static_cast<int>(held + money);
  } else if (held + money < kMaxMoney + 1) {
    m_myMoney = static_cast<int>(held + money);
  } else {
    m_myMoney = kMaxMoney;
  }
  data.InvokeMoneyChange(CountStringGold(m_myMoney));
  engine::SettingsStore::Get().SetInt(PlayerKeys::MyMoney, m_myMoney);
  return true;
}

void GoldHandle::SetParameter1(int num) {
  m_myParameter1 = num;
  DataManager::Instance().InvokeParameter1Change(num);
  engine::SettingsStore::Get().SetInt(PlayerKeys::MyParameter1, m_myParameter1);
}

void GoldHandle::SetParameter2(int num) {
  m_myParameter2 = num;
  DataManager::Instance().InvokeParameter2Change(num);
  engine::SettingsStore::Get().SetInt(PlayerKeys::MyParameter2, m_myParameter2);
}

bool GoldHandle::IncomeExpensesParameter1(int money) {
  DataManager& data = DataManager::Instance();
  if (!ApplyCounterChange(m_myParameter1, money)) {
    data.InvokeParameter1Change(m_myParameter1);
    return false;
  }
  data.InvokeParameter1Change(m_myParameter1);
  engine::SettingsStore::Get().SetInt(PlayerKeys::MyParameter1, m_myParameter1);
  return true;
}

bool GoldHandle::IncomeExpensesParameter2(int money) {
  DataManager& data = DataManager::Instance();
  if (!ApplyCounterChange(m_myParameter2, money)) {
    data.InvokeParameter2Change(m_myParameter2);
    return false;
  }
  data.InvokeParameter2Change(m_myParameter2);
  engine::SettingsStore::Get().SetInt(PlayerKeys::MyParameter2, m_myParameter2);
  return true;
}

void GoldHandle::SaveMoneyData() {
  auto& store = engine::SettingsStore::Get();
  store.SetInt(PlayerKeys::MyMoney, m_myMoney);
  store.SetInt(PlayerKeys::MyParameter1, m_myParameter1);
  store.SetInt(PlayerKeys::MyParameter2, m_myParameter2);
}

}  // namespace proQuillo
