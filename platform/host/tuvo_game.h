#pragma once
// TuvoGame: the one entry point through which the game asks the phone's host for platform
// services (advertisements, toasts, vibration, pages, login steps, analytics, the notch).
// Every operation goes to the registered host bridge; without one it returns a fixed default,
// so the game runs unchanged without a host, and logs that the manager is null: each kind of
// line once until the next SetMono.
//
// The rewarded video is the one operation with logic of its own: the host's answer may come
// on any thread, so it is first handed to the main thread (tuvogame::TuvoThread::post); there
// a "success" becomes the caller's reward, scheduled 0.1 s of unscaled time later through the
// delayed-call service that the game installs at start-up (SetDelayCallUnScale). The platform
// library does not know the game, hence the injected service.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "platform/host/android_bridge.h"

namespace AndroidInvoke {

class TuvoUserManager;

class TuvoGame {
 public:
  // Runs action after seconds of unscaled time, from the game's frame loop.
  using DelayCall = std::function<void(float seconds, std::function<void()> action)>;

  // Registers the bridge (null: none). A bridge that is an engine object is followed through
  // its liveness: once destroyed it counts as absent.
  void SetMono(AndroidBridge* mono);
  // The registered bridge while it is alive, else null.
  static AndroidBridge* GetManager();

  // The game's unscaled delayed call; without one a reward runs at once, with a warning.
  static void SetDelayCallUnScale(DelayCall delayCall);

  static void OpenAd(std::function<void()> action);
  static void OpenAdBanner();
  static void OpenAdNativeBanner(int percentHeight);
  static void CloseAdBanner();
  static void OpenAdInters();
  static void OpenAdNativeInters();
  static void OpenAdSplash();
  // The callback is accepted and never called, with or without a bridge.
  static void OpenAdExpress(int percentTop, int percentLeft, int percentWidth, int percentHeight,
                            std::function<void()> action);
  static void OpenAdExpressV2(int percentTop, int percentLeft, int percentWidth, int percentHeight);
  static void ClostExpressAd();
  static void ShowToast(const std::string& msg);
  static void Shock(int time, int size);
  static bool IsAdReady();
  static bool BannerStatus();
  static void DoLogin(LoginSuccess success, LoginFailure failure);
  static void DoGetTokenAndSsoid(LoginSuccess success, LoginFailure failure);
  static void DoGetUserInfo(LoginSuccess success, LoginFailure failure);
  static void DoExit(LoginSuccess success, LoginFailure failure);
  // Runs the host's login chain; its coordinator is made on the first call and kept.
  static void BeginLogin();
  static TuvoUserManager* GetUserManger() { return userManger; }
  static void JumpLeisureSubject();
  static void ShowPrivacyPolicy();
  static void ShowUserAgreement();
  static std::string GetPlatformName();
  static void GameLevelEvent(const std::string& gameLevelKey, int gameStaus, int64_t gameDuration,
                             const std::string& userLevel);
  static void OrdinaryEvent(const std::string& eventKey);
  static int GetBangHeight();

 private:
  // Rewarded videos through the native SDK's ad service instead of the host bridge
  // (tuvo_game_native_ads.cpp); no public operation selects them.
  static void OpenMaiLiangAd(std::function<void()> action);
  static void OpenMaiLiangAdExpress(int percentWidth, int percentHeight, int percentLeft, int percentTop,
                                    std::function<void()> action);
  friend struct TuvoGameNativeRoutes;  // the tests' way in

  // One rewarded-video request: the caller's reward and the lock that makes it single-use.
  struct RewardRequest {
    std::function<void()> action;  // the caller's reward
    bool m_isSuccessLock = false;  // set by the first success report
  };
  // The host's answer, on the main thread.
  static void OnRewardResult(RewardRequest& request, const std::string& str);

  static inline AndroidBridge* manager = nullptr;                         // the registered bridge
  static inline std::shared_ptr<const engine::LifeToken> managerLife;     // its liveness, if an engine object
  static inline DelayCall delayCallUnScale;                              // the game's delayed call
  static inline TuvoUserManager* userManger = nullptr;  // the login chain: made once, kept for the process
};

}  // namespace AndroidInvoke
