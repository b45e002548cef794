/*
 * Passes the game's calls to the host bridge registered with SetMono. Most operations are one call
 * of Forward, which looks the bridge up each time and gives a fallback when there is none, so the
 * game also runs without a host. A rewarded video takes a longer path: OpenAd wraps the reward in
 * a request, the host's answer is posted through TuvoThread, and OnRewardResult ends in a toast or
 * in the reward. The reward is delayed through the service set with SetDelayCallUnScale, or posted
 * when none is set.
 */
#include "platform/host/tuvo_game.h"

#include <set>
#include <string>
#include <type_traits>

#include "engine/core/log.h"
#include "platform/host/tuvo_user_manager.h"
#include "platform/native/tuvo_thread.h"

namespace AndroidInvoke {

namespace {
constexpr const char* kNoVideoToast = "暂无视频广告，请稍后再试";
constexpr float kRewardDelaySeconds = 0.1f;

// Without a bridge the game calls the facade dozens of times a level; each kind of line is
// written once, until a bridge is registered or taken away again.
std::set<std::string>& SaidNoManager() {
  // The set has no lock, so SetMono and the forwarded operations belong on one thread.
  static std::set<std::string> said;
  return said;
}

// Runs call on the registered bridge; without one writes the operation's line (once a kind)
// and returns the fallback (nothing for operations without a result).
template <class Call, class... Fallback>
auto Forward(const char* absentLine, Call call, Fallback... fallback) {
  using Result = std::invoke_result_t<Call, AndroidBridge&>;
  AndroidBridge* bridge = TuvoGame::GetManager();
  if (!bridge) {
    // The text itself is the key, so operations that share a line, such as OpenAdBanner and
    // OpenAdInters, write it once between them.
    if (SaidNoManager().insert(absentLine).second) engine::Log::Info(absentLine);
    // With no fallback given this is Result(), which is also valid for void; that lets one
    // template serve both kinds of operation.
    return Result(fallback...);
  }
  return call(*bridge);
}
}  // namespace

// Takes null to remove the bridge. A bridge that is also an engine::Object brings its life record,
// so GetManager notices its end; any other bridge must be taken away here before it is destroyed.
// Clearing the set lets each absent line be written again after the change.
void TuvoGame::SetMono(AndroidBridge* mono) {
  SaidNoManager().clear();
  manager = mono;
  auto* object = dynamic_cast<engine::Object*>(mono);
  managerLife = object ? object->Life() : nullptr;
}

AndroidBridge* TuvoGame::GetManager() {
  // The flag is read from the life record and not through manager, which may already point to a
  // destroyed object.
  if (managerLife && !managerLife->alive) return nullptr;
  return manager;
}

void TuvoGame::SetDelayCallUnScale(DelayCall delayCall) { delayCallUnScale = std::move(delayCall); }

void TuvoGame::OpenAd(std::function<void()> action) {
  // Without a bridge this body does not run: the action is dropped, with no reward and no toast.
  Forward("TuvoGame __OpenAd manager is null", [&](AndroidBridge& b) {
    // The facade runs on the main thread, so this is where the dispatcher learns it.
    tuvogame::TuvoThread::init();
    // The host may answer after OpenAd has returned, and more than once. The callback's copies
    // share this one request, so they also share its lock.
    auto request = std::make_shared<RewardRequest>();
    request->action = std::move(action);
    b.OpenAd([request](const std::string& str) {
      // The host may call on another thread, so the result is handled in a posted task. The task
      // holds its own copy of str, since the reference may be gone by the time it runs.
      tuvogame::TuvoThread::post([request, str] { OnRewardResult(*request, str); });
    });
  });
}

// Any answer but exactly "success", such as the "closed" of the desktop video, shows the toast and
// gives no reward. It leaves the lock open, so a later "success" for the same request still
// counts.
void TuvoGame::OnRewardResult(RewardRequest& request, const std::string& str) {
  if (str != "success") {
    ShowToast(kNoVideoToast);
    return;
  }
  // One request pays once: a second "success" is logged and dropped. Each OpenAd makes a new
  // request with its own lock, so the next video is not affected.
  if (request.m_isSuccessLock) {
    engine::Log::Error("Android 重复调用");
    return;
  }
  request.m_isSuccessLock = true;
  if (!request.action) return;
  if (!delayCallUnScale) {
    engine::Log::Warning("TuvoGame __OpenAd no delayed-call service, the reward runs now");
    tuvogame::TuvoThread::post(request.action);
    return;
  }
  delayCallUnScale(kRewardDelaySeconds, request.action);
}

void TuvoGame::OpenAdBanner() {
  Forward("TuvoGame __OpenAd manager is null", [](AndroidBridge& b) { b.OpenAdBanner(); });
}

void TuvoGame::OpenAdNativeBanner(int percentHeight) {
  Forward("TuvoGame __OpenAd manager is null", [&](AndroidBridge& b) { b.OpenAdNativeBanner(percentHeight); });
}

void TuvoGame::CloseAdBanner() {
  Forward("TuvoGame __CloseAdBanner manager is null", [](AndroidBridge& b) { b.CloseAdBanner(); });
}

void TuvoGame::OpenAdInters() {
  Forward("TuvoGame __OpenAd manager is null", [](AndroidBridge& b) { b.OpenAdInters(); });
}

void TuvoGame::OpenAdNativeInters() {
  Forward("TuvoGame __OpenAd manager is null", [](AndroidBridge& b) { b.OpenAdNativeInters(); });
}

void TuvoGame::OpenAdSplash() {
  Forward("TuvoGame __OpenAd manager is null", [](AndroidBridge& b) { b.OpenAdSplash(); });
}

void TuvoGame::OpenAdExpress(int percentTop, int percentLeft, int percentWidth, int percentHeight,
                             std::function<void()> /*action: never called*/) {
  Forward("TuvoGame __OpenAd manager is null",
          [&](AndroidBridge& b) { b.OpenAdExpress(percentTop, percentLeft, percentWidth, percentHeight); });
}

void TuvoGame::OpenAdExpressV2(int percentTop, int percentLeft, int percentWidth, int percentHeight) {
  Forward("TuvoGame __OpenAd manager is null",
          [&](AndroidBridge& b) { b.OpenAdExpressV2(percentTop, percentLeft, percentWidth, percentHeight); });
}

void TuvoGame::ClostExpressAd() {
  Forward("TuvoGame __ClostNativeAd manager is null", [](AndroidBridge& b) { b.ClostExpressAd(); });
}

void TuvoGame::ShowToast(const std::string& msg) {
  Forward("TuvoGame __ShowToast manager is null", [&](AndroidBridge& b) { b.ShowToast(msg); });
}

void TuvoGame::Shock(int time, int size) {
  Forward("TuvoGame __Shock manager is null", [&](AndroidBridge& b) { b.Shock(time, size); });
}

// The private twin of IsAdReady takes an ad name that it ignores; the host is asked without one.
bool TuvoGame::IsAdReady() {
  // The last argument is the fallback: without a bridge no ad is ready.
  return Forward("TuvoGame __IsAdReady manager is null", [](AndroidBridge& b) { return b.IsAdReady(); }, false);
}

bool TuvoGame::BannerStatus() {
  return Forward("TuvoGame __IsAdReady manager is null", [](AndroidBridge& b) { return b.BannerStatus(); }, false);
}

void TuvoGame::DoLogin(LoginSuccess success, LoginFailure failure) {
  // Without a bridge neither callback is called, so the caller must not count on an answer. The
  // same holds for the three operations after this one.
  Forward("TuvoGame __DoLogin manager is null",
          [&](AndroidBridge& b) { b.DoLogin(std::move(success), std::move(failure)); });
}

void TuvoGame::DoGetTokenAndSsoid(LoginSuccess success, LoginFailure failure) {
  Forward("TuvoGame __DoGetTokenAndSsoid manager is null",
          [&](AndroidBridge& b) { b.DoGetTokenAndSsoid(std::move(success), std::move(failure)); });
}

void TuvoGame::DoGetUserInfo(LoginSuccess success, LoginFailure failure) {
  Forward("TuvoGame __DoGetUserInfo manager is null",
          [&](AndroidBridge& b) { b.DoGetUserInfo(std::move(success), std::move(failure)); });
}

void TuvoGame::DoExit(LoginSuccess success, LoginFailure failure) {
  Forward("TuvoGame __DoExit manager is null",
          [&](AndroidBridge& b) { b.DoExit(std::move(success), std::move(failure)); });
}

// The bridge test happens in the login steps themselves.
void TuvoGame::BeginLogin() {
  // The manager is made at the first login and used again by later ones.
  if (!userManger) userManger = new TuvoUserManager();
  userManger->BeginLogin();
}

void TuvoGame::JumpLeisureSubject() {
  Forward("TuvoGame __JumpLeisureSubject manager is null", [](AndroidBridge& b) { b.JumpLeisureSubject(); });
}

void TuvoGame::ShowPrivacyPolicy() {
  Forward("TuvoGame __ShowPrivacyPolicy manager is null", [](AndroidBridge& b) { b.ShowPrivacyPolicy(); });
}

void TuvoGame::ShowUserAgreement() {
  Forward("TuvoGame __ShowUserAgreement manager is null", [](AndroidBridge& b) { b.ShowUserAgreement(); });
}

std::string TuvoGame::GetPlatformName() {
  // Forward converts the "" to the std::string that the call returns.
  return Forward("TuvoGame __GetPlatformName manager is null",
                 [](AndroidBridge& b) { return b.GetPlatformName(); }, "");
}

void TuvoGame::GameLevelEvent(const std::string& gameLevelKey, int gameStaus, int64_t gameDuration,
                              const std::string& userLevel) {
  Forward("TuvoGame __GameLevelEvent manager is null",
          [&](AndroidBridge& b) { b.GameLevelEvent(gameLevelKey, gameStaus, gameDuration, userLevel); });
}

void TuvoGame::OrdinaryEvent(const std::string& eventKey) {
  Forward("TuvoGame __OrdinaryEvent manager is null", [&](AndroidBridge& b) { b.OrdinaryEvent(eventKey); });
}

int TuvoGame::GetBangHeight() {
  // Without a bridge the height is 1 and not 0, unlike the desktop host, whose setting starts at
  // 0.
  return Forward("TuvoGame GetBangHeight manager is null", [](AndroidBridge& b) { return b.GetBangHeight(); }, 1);
}

}  // namespace AndroidInvoke
