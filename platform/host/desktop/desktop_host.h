#pragma once
// DesktopHost: the host bridge for a player at the desktop. It answers every host method
// itself: rewarded videos are a countdown screen with a close button, the other ads are
// boxes where a phone shows them, toasts fade over the game, vibration shakes the camera
// (through the hook the game installs), the privacy policy and user agreement are pages of
// local files, the platform name and notch height are settings, and the login steps are
// answered from a local profile.
//
// With the native services library loaded it is that library's desktop host too: the
// library's toasts, vibrations and rewarded videos (position "mrvb_video") come to the same
// screens, and every other ad position is answered "not filled". The library calls it on the
// main thread; the registration ends with the host.
//
// Settings: "HostVideoSeconds" (3), "HostIntersSeconds" (1.5), "HostSplashSeconds" (1.5),
// "HostPlatformName" ("desktop"), "HostBangHeight" (0), "HostUserName" (see LocalProfile).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "platform/host/android_bridge.h"
#include "platform/host/desktop/ad_boxes.h"
#include "platform/host/desktop/host_pages.h"
#include "platform/host/desktop/local_profile.h"
#include "platform/host/desktop/toasts.h"
#include "platform/host/desktop/video_overlay.h"

namespace AndroidInvoke {

class DesktopHost : public engine::Component, public AndroidBridge {
 public:
  static constexpr const char* kObjectName = "DesktopHost";

  // How the game shakes its camera: for seconds, strength 1 for the game's usual vibration.
  using Vibrate = std::function<void(float seconds, float strength)>;
  void SetVibrate(Vibrate vibrate) { vibrate_ = std::move(vibrate); }

  // True while a host screen takes the pointer (video, interstitial, splash, page).
  bool IsBusy() const;

  desktop::VideoOverlay& Video() { return video_; }
  desktop::AdBoxes& Ads() { return ads_; }
  desktop::Toasts& Toast() { return toasts_; }
  desktop::HostPages& Pages() { return pages_; }

  void OpenAd(std::function<void(const std::string&)> action) override;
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

  ~DesktopHost() override;

 protected:
  // Builds its screens, survives scene loads and registers with the facade and the services
  // library.
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  // A login step answered from the profile in the next frame, as a host answers later.
  void AnswerFromProfile(LoginSuccess success, LoginFailure failure,
                         std::function<std::string(const desktop::LocalProfile&)> answer);
  void RecordEvent(const std::string& json);
  // The services library's hooks; a library that is missing or has no desktop extension is
  // left alone.
  void RegisterWithServices();
  void UnregisterFromServices();
  // A services library's ad request: the video screen for a rewarded video, else not filled.
  void OpenServicesAd(const std::string& position, int ticket);

  desktop::VideoOverlay video_;
  desktop::AdBoxes ads_;
  desktop::Toasts toasts_;
  desktop::HostPages pages_;
  Vibrate vibrate_;
  std::vector<std::function<void()>> answers_;  // login and ad answers due in the next frame
};

}  // namespace AndroidInvoke
