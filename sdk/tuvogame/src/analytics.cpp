// Tuvogame_Analytics_*: events are appended to "analytics.log" in the data folder, one line
// each: the time, the event and its fields as key=value, tab-separated.
#include <ctime>
#include <sstream>

#include "internal.h"

namespace tuvolib {
namespace {

// Tabs separate fields and a newline ends an event, so a value holding either would break the line
// apart; each becomes a space. Field("uid", "a\tb") gives "\tuid=a b". The leading tab lets
// callers join fields with a plain +, and Event can put the result right after the name.
std::string Field(const std::string& key, const std::string& value) {
  std::string clean = value;
  for (char& c : clean)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return "\t" + key + "=" + clean;
}
// The stream's default format keeps six significant digits and drops trailing zeros: 6.0 is
// written as 6 and 0.99 as 0.99.
std::string Field(const std::string& key, double value) {
  std::ostringstream out;
  out << value;
  return Field(key, out.str());
}
// Without this overload an int would convert to double and lose digits: 1234567 would come out as
// 1.23457e+06.
std::string Field(const std::string& key, int value) { return Field(key, std::to_string(value)); }
// Takes C strings through Str, so a null argument from the game is logged as an empty value
// instead of reaching the std::string constructor, which must not get null.
std::string Field(const std::string& key, const char* value) { return Field(key, Str(value)); }

void Event(const std::string& name, const std::string& fields = {}) {
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // The _r form fills the caller's own tm, so events from several threads do not share one buffer.
  // The stamp is local time and carries no zone.
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof(stamp), "%Y-%m-%dT%H:%M:%S", &local);
  // DataFolder and AppendLine take the same mutex one after the other: the path is complete, and
  // the lock released, before AppendLine starts. AppendLine adds the newline.
  AppendLine(DataFolder() + "/analytics.log", std::string(stamp) + "\t" + name + fields);
}

// A null map adds no fields. The others come out in the order their keys were first set.
std::string MapFields(TuvoCMap map) {
  std::string out;
  if (const auto* pairs = MapPairs(map))
    for (const auto& [k, v] : *pairs) out += Field(k, v);
  return out;
}

}  // namespace
}  // namespace tuvolib

using namespace tuvolib;

extern "C" {

void Tuvogame_Analytics_profileSignIn(const char* uid) { Event("profileSignIn", Field("uid", uid)); }
// Logged under the same event name as the call without a provider; the provider field tells them
// apart.
void Tuvogame_Analytics_profileSignIn2(const char* provider, const char* uid) {
  Event("profileSignIn", Field("provider", provider) + Field("uid", uid));
}
void Tuvogame_Analytics_profileSignOff(void) { Event("profileSignOff"); }
void Tuvogame_Analytics_setPlayerLevel(int level) { Event("setPlayerLevel", Field("level", level)); }
void Tuvogame_Analytics_pay(int money, double coin, const char* payType) {
  Event("pay", Field("money", money) + Field("coin", coin) + Field("payType", payType));
}
// Shares the name "pay" with the shorter call, but carries item, number and price in place of
// coin.
void Tuvogame_Analytics_pay2(int money, const char* item, int number, double price, const char* payType) {
  Event("pay", Field("money", money) + Field("item", item) + Field("number", number) + Field("price", price) +
                   Field("payType", payType));
}
void Tuvogame_Analytics_buy(const char* item, int number, double price) {
  Event("buy", Field("item", item) + Field("number", number) + Field("price", price));
}
void Tuvogame_Analytics_use(const char* item, int number, double price) {
  Event("use", Field("item", item) + Field("number", number) + Field("price", price));
}
void Tuvogame_Analytics_bonus(double coin, int trigger) { Event("bonus", Field("coin", coin) + Field("trigger", trigger)); }
// Also logged as "bonus"; a line with an item field comes from here, one with a coin field from
// the call above.
void Tuvogame_Analytics_bonus2(const char* item, int number, double price, int trigger) {
  Event("bonus", Field("item", item) + Field("number", number) + Field("price", price) + Field("trigger", trigger));
}
void Tuvogame_Analytics_startLevel(const char* level) { Event("startLevel", Field("level", level)); }
void Tuvogame_Analytics_finishLevel(const char* level, const char* score) {
  Event("finishLevel", Field("level", level) + Field("score", score));
}
void Tuvogame_Analytics_failLevel(const char* level, const char* score) {
  Event("failLevel", Field("level", level) + Field("score", score));
}
void Tuvogame_Analytics_event(const char* eventId) { Event("event", Field("id", eventId)); }
void Tuvogame_Analytics_event2(const char* eventId, const char* label) {
  Event("event", Field("id", eventId) + Field("label", label));
}
void Tuvogame_Analytics_event3(const char* eventId, TuvoCMap attributes) {
  Event("event", Field("id", eventId) + MapFields(attributes));
}
// The duration follows the attributes, so it is the last field however many the map holds.
void Tuvogame_Analytics_event4(const char* eventId, TuvoCMap attributes, int duration) {
  Event("event", Field("id", eventId) + MapFields(attributes) + Field("duration", duration));
}

}  // extern "C"
