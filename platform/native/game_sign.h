#pragma once
// GameSign: the native SDK library's daily sign-in calendar. Dates are the library's int
// encoding; sign blocks, so it runs on a worker thread and answers on the main thread.
#include <functional>
#include <string>

namespace tuvogame {

class GameSign {
 public:
  static int getLastSignDate(const std::string& mode_id);
  static int getSignNum(const std::string& mode_id);
  static void resetSignNum(const std::string& mode_id);
  static int getCurrentDate();
  static bool isNeedSign(const std::string& mode_id);
  static void sign(const std::string& mode_id, std::function<void(int retcode)> callback);
  static int getIntervalDay(int date1, int date2);
  static int getLastAndCurrentIntervalSignDay(const std::string& mode_id);
};

}  // namespace tuvogame
