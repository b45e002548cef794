/*
 * Passes the bridge's operations to the host activity as JNI calls by method name and signature.
 * OnCreate has to run first: it looks up the activity the calls go through, then hands this object
 * to the facade. Plain operations use CallActivity, while rewarded videos and login steps put the
 * game's callbacks into a shared adapter and give the activity a Java proxy of it. Messages travel
 * the other way through a sink on the player class, which posts them to the main thread for the
 * receivers of the named scene object.
 */
#include "platform/host/android_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "platform/host/listeners.h"
#include "platform/host/tuvo_game.h"
#include "platform/native/tuvo_thread.h"

namespace AndroidInvoke {

namespace {
constexpr const char* kNoActivity = "!!!AndroidManager AUM is null";
constexpr const char* kRewardSignature = "(Lcom/tuvo/playerbridge/listen/RewardListener;)V";
constexpr const char* kLoginSignature = "(Lcom/tuvo/playerbridge/listen/UserCenterApiListener;)V";
}  // namespace

void AndroidManager::OnCreate() {
  GetScene()->KeepOnLoad(&GetObject());
  GetObject().SetName(kObjectName);
  // This comes before the sink is installed, because the sink posts to TuvoThread as soon as a
  // message arrives.
  tuvogame::TuvoThread::init();
  if (engine::java::HasVm()) {
    engine::java::Class player = engine::java::Class::Find(playerClass);
    // The activity is read once and kept in AUM. A missing class or an empty field leaves AUM
    // null, and the operations then return their defaults.
    AUM = player ? player.GetStaticObjectField("currentActivity", activitySignature.c_str()) : engine::java::Object();
    // Host messages arrive on a Java thread; they are delivered on the main thread, to the
    // object of that name in the scene running then (the bridge itself lives through loads).
    engine::Ref<AndroidManager> self(this);
    // Only the class is needed here, so messages can arrive even when no activity was found. The
    // lambda holds a Ref instead of a bare this, and the posted task tests it when it runs, since
    // the bridge may be gone by then.
    if (player)
      engine::java::SetMessageSink(playerClass, [self](const std::string& object, const std::string& method,
                                                       const std::string& message) {
        tuvogame::TuvoThread::post([self, object, method, message] {
          if (!self) return;
          engine::SceneObject* target = self->GetScene()->Find(object);
          bool taken = false;
          // ReceiveMessage stands on the left of the "or" so that it runs for every receiver on
          // the object. With taken first, the receivers after the first taker would be skipped.
          if (target)
            for (HostMessageReceiver* r : target->GetComponents<HostMessageReceiver>())
              taken = r->ReceiveMessage(method, message) || taken;
          if (!taken) engine::Log::Warning("Host message " + method + " for " + object + ": nobody takes it");
        });
      });
  }
  // Registration happens with or without a JVM, so the facade gets a bridge even when its
  // operations can only return defaults.
  TuvoGame().SetMono(this);
}

// R() is false for bool, an empty string for std::string and nothing for void. The signature must
// agree with the C++ argument types and with R, as "(IIII)V" does with four ints and no result;
// the compiler can't check this, because it is only text.
template <class R, class... A>
R AndroidManager::CallActivity(const char* method, const char* signature, const A&... args) {
  if (!AUM) {
    engine::Log::Info(kNoActivity);
    return R();
  }
  return AUM.Call<R>(method, signature, args...);
}

// The activity is tested before anything is built. Without one, or when no proxy can be made, the
// request ends here and the action is not called.
void AndroidManager::ShowRewardVideo(std::shared_ptr<ICallAndroidListener> listener,
                                     std::function<void(const std::string&)> action) {
  if (!AUM) {
    engine::Log::Info(kNoActivity);
    return;
  }
  auto adapter = std::make_shared<ListenerAdapter>();
  adapter->listener = std::move(listener);
  adapter->callback = std::move(action);
  engine::java::Object proxy = ListenerAdapter::MakeProxy(adapter, AUM);
  if (!proxy) return;  // logged where it failed
  AUM.Call("ShowRewardVideoAd", kRewardSignature, proxy);
}

// The action goes to the listener as a copy and then to the adapter by move. The copy has to come
// first, since a moved-from function can no longer be relied on.
void AndroidManager::OpenAd(std::function<void(const std::string&)> action) {
  auto listener = std::make_shared<OpenAdListener>();
  listener->callback = action;
  ShowRewardVideo(listener, std::move(action));
}

void AndroidManager::InvokeAndroidCallBack(std::function<void(const std::string&)> action) {
  auto listener = std::make_shared<InvokeAndroidListener>();
  listener->callback = action;
  ShowRewardVideo(listener, std::move(action));
}

void AndroidManager::OpenAdBanner() { CallActivity("ShowBannerAd", "()V"); }
void AndroidManager::OpenAdNativeBanner(int percentHeight) { CallActivity("ShowNativeBannerAd", "(I)V", percentHeight); }
void AndroidManager::CloseAdBanner() { CallActivity("closeBannerAd", "()V"); }
void AndroidManager::OpenAdInters() { CallActivity("ShowInterstitialAd", "()V"); }
void AndroidManager::OpenAdNativeInters() { CallActivity("ShowNativeInterstitialAd", "()V"); }
void AndroidManager::OpenAdSplash() { CallActivity("ShowSplashAd", "()V"); }
void AndroidManager::OpenAdExpress(int percentTop, int percentLeft, int percentWidth, int percentHeight) {
  CallActivity("ShowNativeAd", "(IIII)V", percentTop, percentLeft, percentWidth, percentHeight);
}
void AndroidManager::OpenAdExpressV2(int percentTop, int percentLeft, int percentWidth, int percentHeight) {
  CallActivity("ShowNativeAdV2", "(IIII)V", percentTop, percentLeft, percentWidth, percentHeight);
}
void AndroidManager::ClostExpressAd() { CallActivity("closeNativeAd", "()V"); }
void AndroidManager::ShowToast(const std::string& msg) { CallActivity("showToast", "(Ljava/lang/String;)V", msg); }

// AUM is tested here and not through CallActivity, so that the second log line appears only after
// a call was made. Shock(1, 10) reaches the host as shock(10, 1).
void AndroidManager::Shock(int time, int size) {
  if (!AUM) {
    engine::Log::Info(kNoActivity);
    return;
  }
  AUM.Call("shock", "(II)V", size, time);  // the host takes the size first
  engine::Log::Info("AUM Call shock");
}

bool AndroidManager::IsAdReady() { return CallActivity<bool>("isReady", "()Z"); }

bool AndroidManager::BannerStatus() { return CallActivity<bool>("bannerStatus", "()Z"); }

// The login steps differ only in the Java method name. As with the videos, the listener takes
// copies before the adapter takes the originals, and without an activity or a proxy neither
// callback is called.
void AndroidManager::LoginSctuet(const char* javaMethod, LoginSuccess success, LoginFailure failure) {
  if (!AUM) {
    engine::Log::Info(kNoActivity);
    return;
  }
  auto listener = std::make_shared<UserCenterApiListener>();
  listener->onSuccessCallback = success;
  listener->onFailedCallback = failure;
  auto adapter = std::make_shared<LoginAdapter>();
  adapter->listener = listener;
  adapter->onSuccessCallback = std::move(success);
  adapter->onFailedCallback = std::move(failure);
  engine::java::Object proxy = LoginAdapter::MakeProxy(adapter, AUM);
  if (!proxy) return;
  AUM.Call(javaMethod, kLoginSignature, proxy);
}

void AndroidManager::DoLogin(LoginSuccess success, LoginFailure failure) {
  LoginSctuet("doLogin", std::move(success), std::move(failure));
}
void AndroidManager::DoGetTokenAndSsoid(LoginSuccess success, LoginFailure failure) {
  LoginSctuet("doGetTokenAndSsoid", std::move(success), std::move(failure));
}
void AndroidManager::DoGetUserInfo(LoginSuccess success, LoginFailure failure) {
  LoginSctuet("doGetUserInfo", std::move(success), std::move(failure));
}
void AndroidManager::DoExit(LoginSuccess success, LoginFailure failure) {
  LoginSctuet("doExit", std::move(success), std::move(failure));
}

void AndroidManager::JumpLeisureSubject() { CallActivity("jumpLeisureSubject", "()V"); }
void AndroidManager::ShowPrivacyPolicy() { CallActivity("showPrivacyPolicy", "()V"); }
void AndroidManager::ShowUserAgreement() { CallActivity("showUserAgreement", "()V"); }

std::string AndroidManager::GetPlatformName() { return CallActivity<std::string>("queryPlatform", "()Ljava/lang/String;"); }

void AndroidManager::GameLevelEvent(const std::string& gameLevelKey, int gameStaus, int64_t gameDuration,
                                    const std::string& userLevel) {
  // The J in the signature stands for a 64-bit Java long and matches gameDuration; passing a plain
  // int there would break the match.
  CallActivity("gameLevelEvent", "(Ljava/lang/String;IJLjava/lang/String;)V", gameLevelKey, gameStaus, gameDuration,
           userLevel);
}

void AndroidManager::OrdinaryEvent(const std::string& eventKey) {
  CallActivity("ordinaryEvent", "(Ljava/lang/String;)V", eventKey);
}

// Tests AUM itself so that the log names this query; the result without an activity is 0.
int AndroidManager::GetBangHeight() {
  if (!AUM) {
    engine::Log::Info("!!!BangHeight AUM is null");
    return 0;
  }
  return AUM.Call<int>("obtainBangsHeight", "()I");
}

void AndroidManager::AndroidToVexel() { engine::Log::Info("Invoke AndroidToVexel"); }

void AndroidManager::AndroidToVexelParameter(const std::string& str) {
  engine::Log::Info("Invoke AndroidToVexelParameter:" + str);
}

// Names are compared exactly, and the message is ignored for AndroidToVexel. Returning false lets
// the sink log a warning when no other receiver on the object took the message.
bool AndroidManager::ReceiveMessage(const std::string& method, const std::string& message) {
  if (method == "AndroidToVexel") AndroidToVexel();
  else if (method == "AndroidToVexelParameter") AndroidToVexelParameter(message);
  else return false;
  return true;
}

}  // namespace AndroidInvoke
