#pragma once
// The host bridge as the platform facade sees it: every operation the facade routes to the
// phone's host application. The Android bridge component (over JNI) and the desktop host
// implement it; the facade holds one, or none.
//
// A bridge that is also an engine object (a component) counts as registered only while it is
// alive: once the engine destroys it the facade behaves as without a bridge.
#include <cstdint>
#include <functional>
#include <string>

namespace AndroidInvoke {

// Login step answers from the host: (action, json) and (action, json, code).
using LoginSuccess = std::function<void(int action, const std::string& json)>;
using LoginFailure = std::function<void(int action, const std::string& json, int code)>;

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;

  // The host calls action once with its answer ("success" for a completed video), possibly
  // on a thread of its own.
  virtual void OpenAd(std::function<void(const std::string&)> action) = 0;
  virtual void OpenAdBanner() = 0;
  virtual void OpenAdNativeBanner(int percentHeight) = 0;
  virtual void CloseAdBanner() = 0;
  virtual void OpenAdInters() = 0;
  virtual void OpenAdNativeInters() = 0;
  virtual void OpenAdSplash() = 0;
  virtual void OpenAdExpress(int percentTop, int percentLeft, int percentWidth, int percentHeight) = 0;
  virtual void OpenAdExpressV2(int percentTop, int percentLeft, int percentWidth, int percentHeight) = 0;
  virtual void ClostExpressAd() = 0;
  virtual void ShowToast(const std::string& msg) = 0;
  virtual void Shock(int time, int size) = 0;
  virtual bool IsAdReady() = 0;
  virtual bool BannerStatus() = 0;
  virtual void DoLogin(LoginSuccess success, LoginFailure failure) = 0;
  virtual void DoGetTokenAndSsoid(LoginSuccess success, LoginFailure failure) = 0;
  virtual void DoGetUserInfo(LoginSuccess success, LoginFailure failure) = 0;
  virtual void DoExit(LoginSuccess success, LoginFailure failure) = 0;
  virtual void JumpLeisureSubject() = 0;
  virtual void ShowPrivacyPolicy() = 0;
  virtual void ShowUserAgreement() = 0;
  virtual std::string GetPlatformName() = 0;
  virtual void GameLevelEvent(const std::string& gameLevelKey, int gameStaus, int64_t gameDuration,
                              const std::string& userLevel) = 0;
  virtual void OrdinaryEvent(const std::string& eventKey) = 0;
  virtual int GetBangHeight() = 0;
};

}  // namespace AndroidInvoke
