// Tuvogame_GameSign_*: the daily sign-in calendar on real dates (yyyymmdd, local time). The
// count is the run of consecutive days: a sign the day after the last one adds one, a gap
// starts again at one; one sign a day.
#include <string>

#include "dates.h"
#include "internal.h"

namespace tuvolib {
namespace {

struct SignState {
  int lastDate = 0;  // 0: never signed
  int num = 0;
};

SignState Load(const std::string& mode) {
  auto rows = Store::Get().Query("SELECT last_date, num FROM sign WHERE mode = ?", {mode});
  if (rows.empty()) return {};
  return SignState{std::stoi(rows[0][0].value_or("0")), std::stoi(rows[0][1].value_or("0"))};
}

bool Save(const std::string& mode, const SignState& state) {
  return Store::Get().Exec(
      "INSERT INTO sign(mode, last_date, num) VALUES(?, ?, ?) ON CONFLICT(mode) DO UPDATE SET last_date = excluded.last_date, num = excluded.num",
      {mode, std::to_string(state.lastDate), std::to_string(state.num)});
}

}  // namespace
}  // namespace tuvolib

using namespace tuvolib;

extern "C" {

int Tuvogame_GameSign_getLastSignDate(const char* modeId) { return Load(Str(modeId)).lastDate; }
int Tuvogame_GameSign_getSignNum(const char* modeId) { return Load(Str(modeId)).num; }
void Tuvogame_GameSign_resetSignNum(const char* modeId) {
  SignState state = Load(Str(modeId));
  state.num = 0;
  Save(Str(modeId), state);
}
int Tuvogame_GameSign_getCurrentDate(void) { return Today(); }
int Tuvogame_GameSign_isNeedSign(const char* modeId) { return Load(Str(modeId)).lastDate != Today() ? 1 : 0; }

int Tuvogame_GameSign_signSync(const char* modeId) {
  if (RefuseOnAppThread("Tuvogame_GameSign_signSync")) return TUVOGAME_ERR_APP_THREAD;
  std::string mode = Str(modeId);
  int today = Today();
  int result = TUVOGAME_ERR_STORAGE;
  Store::Get().Transaction([&] {
    SignState state = Load(mode);
    if (state.lastDate == today) {
      result = TUVOGAME_ERR_FAILED;  // signed already today
      return false;
    }
    bool consecutive = state.lastDate != 0 && DaysOf(today) - DaysOf(state.lastDate) == 1;
    state.num = consecutive ? state.num + 1 : 1;
    state.lastDate = today;
    if (!Save(mode, state)) return false;
    result = TUVOGAME_OK;
    return true;
  });
  return result;
}

int Tuvogame_GameSign_getIntervalDay(int date1, int date2) { return static_cast<int>(DaysOf(date2) - DaysOf(date1)); }

// Days from the last sign to today; -1 when never signed.
int Tuvogame_GameSign_getLastAndCurrentIntervalSignDay(const char* modeId) {
  int last = Load(Str(modeId)).lastDate;
  return last == 0 ? -1 : Tuvogame_GameSign_getIntervalDay(last, Today());
}

}  // extern "C"
