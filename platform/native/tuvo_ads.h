#pragma once
// TuvoAds: advertisements by position name from the native SDK library.
//
// A request with callbacks takes the next key (1, 2, ...); its result and closed callbacks
// wait in two maps under that key until the library answers with it. The first answer of a
// kind runs the callback and removes it; a repeated or unknown key is ignored. Entries whose
// answer never comes stay. The library answers on the main thread.
#include <functional>
#include <map>
#include <string>

namespace tuvogame {

class TuvoAds {
 public:
  using OpenAdResultCallback = std::function<void(bool isSuccess, int preEcpm)>;
  using OnAdClosedCallback = std::function<void(bool isReward)>;

  static bool isAdReady(const std::string& adPositionName);
  static bool isAdReady(const std::string& adPositionName, const std::string& type);
  static void switchOnAd();
  static void switchOffAd();
  static void openAd(const std::string& adPositionName);
  static void openAd(const std::string& adPositionName, OpenAdResultCallback result);
  static void openAd(const std::string& adPositionName, OpenAdResultCallback result, OnAdClosedCallback closed);
  static void closeAd(const std::string& adPositionName);
  static void closeAllBannerAd();
  static void loadExpressAd(const std::string& adPositionName, int percentWidth, int percentHeight);
  static void openExpressAd(const std::string& adPositionName, int percentWidth, int percentHeight, int percentLeft,
                            int percentTop, OpenAdResultCallback result, OnAdClosedCallback closed);
  static std::string getAdPositionParam(const std::string& adPositionName, const std::string& valueName);
  // The parameter as a decimal integer; defValue when it is not one.
  static int getAdPositionParamInt(const std::string& adPositionName, const std::string& valueName, int defValue);
  static int getVideoLimitOpenNum();

 private:
  static int NextKey(OpenAdResultCallback result, OnAdClosedCallback closed);
  static void COpenAdResult(int isSuccess, int preEcpm, int key);
  static void COnAdClosed(int isReward, int key);

  static inline int s_openAdCallbackKey = 0;                                // last key handed out
  static inline std::map<int, OpenAdResultCallback> s_openAdResultCallbacks;  // by key
  static inline std::map<int, OnAdClosedCallback> s_onAdClosedCallbacks;      // by key
};

}  // namespace tuvogame
