#pragma once
// AndroidManager: the host bridge over JNI. It finds the host activity through the engine's
// Java player class and calls the activity's methods by name; rewarded videos and login
// steps answer through Java proxies of the host's listener interfaces.
//
// Without a running JVM (or without an activity) every operation writes
// "!!!AndroidManager AUM is null" and returns its default: the game runs without a host.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/java/java.h"
#include "platform/host/android_bridge.h"

namespace AndroidInvoke {

// A component that takes one-string messages the host sends to its scene object by name.
class HostMessageReceiver {
 public:
  virtual ~HostMessageReceiver() = default;
  // False when the component has no method of that name.
  virtual bool ReceiveMessage(const std::string& method, const std::string& message) = 0;
};

class AndroidManager : public engine::Component, public AndroidBridge, public HostMessageReceiver {
 public:
  // The scene object's name once the bridge is up (the host addresses messages to it).
  static constexpr const char* kObjectName = "AndroidManaager";

  engine::java::Object AUM;  // the host activity; null where there is no Java host

  // Where the activity is found: the engine's Java player class and its static field.
  std::string playerClass = "quillo.engine.QuilloPlayer";
  std::string activitySignature = "Ljava/lang/Object;";

  void OpenAd(std::function<void(const std::string&)> action) override;
  // The same request as OpenAd, with the general listener type.
  void InvokeAndroidCallBack(std::function<void(const std::string&)> action);
  void OpenAdBanner() override;
  void OpenAdNativeBanner(int percentHeight) override;
  void CloseAdBanner() override;
  void OpenAdInters() override;
  void OpenAdNativeInters() override;
  void OpenAdSplash() override;
  void OpenAdExpress(int percentTop, int percentLeft, int percentWidth, int percentHeight) override;
  void OpenAdExpressV2(int percentTop, int percentLeft, int percentWidth, int percentHeight) override;
  void ClostExpressAd() override;
  void ShowToast(const std::string& msg) override;
  void Shock(int time, int size) override;
  bool IsAdReady() override;
  bool BannerStatus() override;
  void DoLogin(LoginSuccess success, LoginFailure failure) override;
  void DoGetTokenAndSsoid(LoginSuccess success, LoginFailure failure) override;
  void DoGetUserInfo(LoginSuccess success, LoginFailure failure) override;
  void DoExit(LoginSuccess success, LoginFailure failure) override;
  void JumpLeisureSubject() override;
  void ShowPrivacyPolicy() override;
  void ShowUserAgreement() override;
  std::string GetPlatformName() override;
  void GameLevelEvent(const std::string& gameLevelKey, int gameStaus, int64_t gameDuration,
                      const std::string& userLevel) override;
  void OrdinaryEvent(const std::string& eventKey) override;
  int GetBangHeight() override;

  // Entry points for the host.
  void AndroidToVexel();
  void AndroidToVexelParameter(const std::string& str);
  bool ReceiveMessage(const std::string& method, const std::string& message) override;

 protected:
  // Comes up before the first frame: survives scene loads, takes its fixed name, finds the
  // activity and registers with the facade.
  void OnCreate() override;

 private:
  // The rewarded-video request with either listener type.
  void ShowRewardVideo(std::shared_ptr<class ICallAndroidListener> listener, std::function<void(const std::string&)> action);
  // The login steps' proxy pair, passed as the only argument of the Java method.
  void LoginSctuet(const char* javaMethod, LoginSuccess success, LoginFailure failure);
  // Calls a method of the activity, or logs that there is none and returns R's default.
  template <class R = void, class... A>
  R CallActivity(const char* method, const char* signature, const A&... args);
};

}  // namespace AndroidInvoke
