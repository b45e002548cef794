#pragma once
// GoldHandle: the player's coins, best record and two spare counters, mirrored in the
// settings store ("MyMoney", "MyBest", "MyParameter1", "MyParameter2"). Coin and counter
// changes are announced through the data store's listener registries.
#include <string>

namespace proQuillo {

class GoldHandle {
 public:
  // The most coins a player can hold; income beyond it is lost.
  static constexpr int kMaxMoney = 9999;

  // Reads the four keys.
  void Init();

  int GetGold() const { return m_myMoney; }
  // Coins := i, without limit or notification; writes all three integer keys.
  void SetGold(int i);
  std::string GetStrGold() const { return CountStringGold(m_myMoney); }
  // The short coin text of panels: "1000", "1.5K", "9.9K", "0.5M", "-5".
  static std::string CountStringGold(int money);

  int GetMyBest() const { return m_myBest; }
  void SetMyBest(int source);

  // Income (positive) up to kMaxMoney, or an expense (negative) that the balance must cover.
  // Coin listeners hear the balance either way; false, with nothing written, when refused.
  bool IncomeExpensesMoney(int money);

  int GetParameter1() const { return m_myParameter1; }
  int GetParameter2() const { return m_myParameter2; }
  // Stores num, tells that counter's listeners, writes its key.
  void SetParameter1(int num);
  void SetParameter2(int num);
  // As IncomeExpensesMoney without the upper limit (a sum past the int32 range stops at its top).
  bool IncomeExpensesParameter1(int money);
  bool IncomeExpensesParameter2(int money);

  // Writes coins and both counters from memory.
  void SaveMoneyData();

  int m_myMoney = 0;       // coins held
  int m_myBest = 0;        // best record
  int m_myParameter1 = 0;  // counter 1: index of the map being played
  int m_myParameter2 = 0;  // counter 2: spare
};

}  // namespace proQuillo
