#pragma once
// TuvoAnalytics: player sign-in, levels, payments, items and events, handed to the native
// SDK library. Every operation is one library call; none has a result.
#include <map>
#include <string>

namespace tuvogame {

class TuvoAnalytics {
 public:
  using Attributes = std::map<std::string, std::string>;

  static void profileSignIn(const std::string& uid);
  static void profileSignIn(const std::string& provider, const std::string& uid);
  static void profileSignOff();
  static void setPlayerLevel(int level);
  static void pay(int money, double coin, const std::string& payType);
  static void pay(int money, const std::string& item, int number, double price, const std::string& payType);
  static void buy(const std::string& item, int number, double price);
  static void use(const std::string& item, int number, double price);
  static void bonus(double coin, int trigger);
  static void bonus(const std::string& item, int number, double price, int trigger);
  static void startLevel(const std::string& level);
  static void finishLevel(const std::string& level, const std::string& score);
  static void failLevel(const std::string& level, const std::string& score);
  static void eventNum(const std::string& eventId);
  static void eventNum(const std::string& eventId, const std::string& label);
  // The attributes travel as a native string map, in the map's order.
  static void eventNum(const std::string& eventId, const Attributes& attributes);
  static void eventValue(const std::string& eventId, const Attributes& attributes, int duration);
};

}  // namespace tuvogame
