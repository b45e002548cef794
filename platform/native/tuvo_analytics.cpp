/*
 * Turns each analytics operation into a call of a C function in the native library, with numbers
 * passed by value and strings as C strings. Overloaded methods reach separately named functions,
 * such as Tuvogame_Analytics_pay and Tuvogame_Analytics_pay2, since a C name cannot be overloaded.
 * The string pointers come from the caller's arguments and hold for the length of the call.
 * Attributes go through a CMap built for that one event. No state is kept, and neither arguments
 * nor the order of calls are checked.
 */
#include "platform/native/tuvo_analytics.h"

#include "platform/native/cmap.h"
#include "platform/native/sdk_library.h"

namespace tuvogame {

void TuvoAnalytics::profileSignIn(const std::string& uid) { TUVO_NATIVE(Tuvogame_Analytics_profileSignIn)(uid.c_str()); }
// Both parameters are strings, so swapping them still compiles; the provider goes first here and
// in the library call.
void TuvoAnalytics::profileSignIn(const std::string& provider, const std::string& uid) {
  TUVO_NATIVE(Tuvogame_Analytics_profileSignIn2)(provider.c_str(), uid.c_str());
}
void TuvoAnalytics::profileSignOff() { TUVO_NATIVE(Tuvogame_Analytics_profileSignOff)(); }
void TuvoAnalytics::setPlayerLevel(int level) { TUVO_NATIVE(Tuvogame_Analytics_setPlayerLevel)(level); }
void TuvoAnalytics::pay(int money, double coin, const std::string& payType) {
  TUVO_NATIVE(Tuvogame_Analytics_pay)(money, coin, payType.c_str());
}
void TuvoAnalytics::pay(int money, const std::string& item, int number, double price, const std::string& payType) {
  TUVO_NATIVE(Tuvogame_Analytics_pay2)(money, item.c_str(), number, price, payType.c_str());
}
void TuvoAnalytics::buy(const std::string& item, int number, double price) {
  TUVO_NATIVE(Tuvogame_Analytics_buy)(item.c_str(), number, price);
}
void TuvoAnalytics::use(const std::string& item, int number, double price) {
  TUVO_NATIVE(Tuvogame_Analytics_use)(item.c_str(), number, price);
}
void TuvoAnalytics::bonus(double coin, int trigger) { TUVO_NATIVE(Tuvogame_Analytics_bonus)(coin, trigger); }
void TuvoAnalytics::bonus(const std::string& item, int number, double price, int trigger) {
  TUVO_NATIVE(Tuvogame_Analytics_bonus2)(item.c_str(), number, price, trigger);
}
void TuvoAnalytics::startLevel(const std::string& level) { TUVO_NATIVE(Tuvogame_Analytics_startLevel)(level.c_str()); }
void TuvoAnalytics::finishLevel(const std::string& level, const std::string& score) {
  TUVO_NATIVE(Tuvogame_Analytics_finishLevel)(level.c_str(), score.c_str());
}
void TuvoAnalytics::failLevel(const std::string& level, const std::string& score) {
  TUVO_NATIVE(Tuvogame_Analytics_failLevel)(level.c_str(), score.c_str());
}
void TuvoAnalytics::eventNum(const std::string& eventId) { TUVO_NATIVE(Tuvogame_Analytics_event)(eventId.c_str()); }
void TuvoAnalytics::eventNum(const std::string& eventId, const std::string& label) {
  TUVO_NATIVE(Tuvogame_Analytics_event2)(eventId.c_str(), label.c_str());
}
void TuvoAnalytics::eventNum(const std::string& eventId, const Attributes& attributes) {
  // A named local, so the CMap still exists while the library works with its handle during the
  // call; it is destroyed when the method returns.
  CMap map(attributes);
  TUVO_NATIVE(Tuvogame_Analytics_event3)(eventId.c_str(), map.handle());
}
void TuvoAnalytics::eventValue(const std::string& eventId, const Attributes& attributes, int duration) {
  CMap map(attributes);
  TUVO_NATIVE(Tuvogame_Analytics_event4)(eventId.c_str(), map.handle(), duration);
}

}  // namespace tuvogame
