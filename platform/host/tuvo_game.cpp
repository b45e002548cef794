#include "platform/host/tuvo_game.h"

#include "engine/core/log.h"
#include "platform/host/tuvo_user_manager.h"
#include "platform/native/tuvo_thread.h"

namespace AndroidInvoke {

namespace {
constexpr const char* kNoVideoToast = "暂无视频广告，请稍后再试";
constexpr float kRewardDelaySeconds = 0.1f;
}  // namespace

void TuvoGame::SetMono(AndroidBridge* mono) {
  manager = mono;
  auto* object = dynamic_cast<engine::Object*>(mono);
  managerLife = object ? object->Life() : nullptr;
}

AndroidBridge* TuvoGame::GetManager() {
  if (managerLife && !managerLife->alive) return nullptr;
  return manager;
}

void TuvoGame::SetDelayCallUnScale(DelayCall delayCall) { delayCallUnScale = std::move(delayCall); }

void TuvoGame::OpenAd(std::function<void()> action) {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __OpenAd manager is null");
    return;
  }
  // The facade runs on the main thread, so this is where the dispatcher learns it.
  tuvogame::TuvoThread::init();
  auto request = std::make_shared<RewardRequest>();
  request->action = std::move(action);
  bridge->OpenAd([request](const std::string& str) {
    tuvogame::TuvoThread::post([request, str] { OnRewardResult(*request, str); });
  });
}

void TuvoGame::OnRewardResult(RewardRequest& request, const std::string& str) {
  if (str != "success") {
    ShowToast(kNoVideoToast);
    return;
  }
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
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __OpenAd manager is null");
    return;
  }
  bridge->OpenAdBanner();
}

void TuvoGame::OpenAdNativeBanner(int percentHeight) {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __OpenAd manager is null");
    return;
  }
  bridge->OpenAdNativeBanner(percentHeight);
}

void TuvoGame::CloseAdBanner() {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __CloseAdBanner manager is null");
    return;
  }
  bridge->CloseAdBanner();
}

void TuvoGame::OpenAdInters() {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __OpenAd manager is null");
    return;
  }
  bridge->OpenAdInters();
}

void TuvoGame::OpenAdNativeInters() {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __OpenAd manager is null");
    return;
  }
  bridge->OpenAdNativeInters();
}

void TuvoGame::OpenAdSplash() {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __OpenAd manager is null");
    return;
  }
  bridge->OpenAdSplash();
}

void TuvoGame::OpenAdExpress(int percentTop, int percentLeft, int percentWidth, int percentHeight,
                             std::function<void()> /*action: never called*/) {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __OpenAd manager is null");
    return;
  }
  bridge->OpenAdExpress(percentTop, percentLeft, percentWidth, percentHeight);
}

void TuvoGame::OpenAdExpressV2(int percentTop, int percentLeft, int percentWidth, int percentHeight) {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __OpenAd manager is null");
    return;
  }
  bridge->OpenAdExpressV2(percentTop, percentLeft, percentWidth, percentHeight);
}

void TuvoGame::ClostExpressAd() {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __ClostNativeAd manager is null");
    return;
  }
  bridge->ClostExpressAd();
}

void TuvoGame::ShowToast(const std::string& msg) {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __ShowToast manager is null");
    return;
  }
  bridge->ShowToast(msg);
}

void TuvoGame::Shock(int time, int size) {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __Shock manager is null");
    return;
  }
  bridge->Shock(time, size);
}

// The private twin of IsAdReady takes an ad name that it ignores; the host is asked without one.
bool TuvoGame::IsAdReady() {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __IsAdReady manager is null");
    return false;
  }
  return bridge->IsAdReady();
}

bool TuvoGame::BannerStatus() {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __IsAdReady manager is null");
    return false;
  }
  return bridge->BannerStatus();
}

void TuvoGame::DoLogin(LoginSuccess success, LoginFailure failure) {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __DoLogin manager is null");
    return;
  }
  bridge->DoLogin(std::move(success), std::move(failure));
}

void TuvoGame::DoGetTokenAndSsoid(LoginSuccess success, LoginFailure failure) {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __DoGetTokenAndSsoid manager is null");
    return;
  }
  bridge->DoGetTokenAndSsoid(std::move(success), std::move(failure));
}

void TuvoGame::DoGetUserInfo(LoginSuccess success, LoginFailure failure) {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __DoGetUserInfo manager is null");
    return;
  }
  bridge->DoGetUserInfo(std::move(success), std::move(failure));
}

void TuvoGame::DoExit(LoginSuccess success, LoginFailure failure) {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __DoExit manager is null");
    return;
  }
  bridge->DoExit(std::move(success), std::move(failure));
}

// The bridge test happens in the login steps themselves.
void TuvoGame::BeginLogin() {
  if (!userManger) userManger = new TuvoUserManager();
  userManger->BeginLogin();
}

void TuvoGame::JumpLeisureSubject() {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __JumpLeisureSubject manager is null");
    return;
  }
  bridge->JumpLeisureSubject();
}

void TuvoGame::ShowPrivacyPolicy() {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __ShowPrivacyPolicy manager is null");
    return;
  }
  bridge->ShowPrivacyPolicy();
}

void TuvoGame::ShowUserAgreement() {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __ShowUserAgreement manager is null");
    return;
  }
  bridge->ShowUserAgreement();
}

std::string TuvoGame::GetPlatformName() {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __GetPlatformName manager is null");
    return "";
  }
  return bridge->GetPlatformName();
}

void TuvoGame::GameLevelEvent(const std::string& gameLevelKey, int gameStaus, int64_t gameDuration,
                              const std::string& userLevel) {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __GameLevelEvent manager is null");
    return;
  }
  bridge->GameLevelEvent(gameLevelKey, gameStaus, gameDuration, userLevel);
}

void TuvoGame::OrdinaryEvent(const std::string& eventKey) {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame __OrdinaryEvent manager is null");
    return;
  }
  bridge->OrdinaryEvent(eventKey);
}

int TuvoGame::GetBangHeight() {
  AndroidBridge* bridge = GetManager();
  if (!bridge) {
    engine::Log::Info("TuvoGame GetBangHeight manager is null");
    return 1;
  }
  return bridge->GetBangHeight();
}

}  // namespace AndroidInvoke
