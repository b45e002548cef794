/*
 * Passes the daily sign-in calls to the native library, which does the date arithmetic and the
 * counting; nothing is cached here. The queries run on the calling thread, while signing itself
 * blocks and goes through RunOnWorker.
 */
#include "platform/native/game_sign.h"

#include "platform/native/sdk_library.h"
#include "platform/native/worker_call.h"

namespace tuvogame {

int GameSign::getLastSignDate(const std::string& mode_id) {
  return TUVO_NATIVE(Tuvogame_GameSign_getLastSignDate)(mode_id.c_str());
}
int GameSign::getSignNum(const std::string& mode_id) { return TUVO_NATIVE(Tuvogame_GameSign_getSignNum)(mode_id.c_str()); }
void GameSign::resetSignNum(const std::string& mode_id) { TUVO_NATIVE(Tuvogame_GameSign_resetSignNum)(mode_id.c_str()); }
int GameSign::getCurrentDate() { return TUVO_NATIVE(Tuvogame_GameSign_getCurrentDate)(); }
bool GameSign::isNeedSign(const std::string& mode_id) {
  return TUVO_NATIVE(Tuvogame_GameSign_isNeedSign)(mode_id.c_str()) != 0;
}
// The native function is looked up before the worker starts, and mode_id is captured by value
// because the caller's string may not live until the call runs.
void GameSign::sign(const std::string& mode_id, std::function<void(int)> callback) {
  auto* sync = TUVO_NATIVE(Tuvogame_GameSign_signSync).Get();
  RunOnWorker([sync, mode_id] { return sync(mode_id.c_str()); }, std::move(callback));
}
// Both dates are handed over unchanged and in the order given.
int GameSign::getIntervalDay(int date1, int date2) { return TUVO_NATIVE(Tuvogame_GameSign_getIntervalDay)(date1, date2); }
int GameSign::getLastAndCurrentIntervalSignDay(const std::string& mode_id) {
  return TUVO_NATIVE(Tuvogame_GameSign_getLastAndCurrentIntervalSignDay)(mode_id.c_str());
}

}  // namespace tuvogame
