/*
 * Plays the phone host's part on a desktop: it draws ads, pages and toasts on its own canvas,
 * answers login steps from a local profile and appends analytics to a file. OnCreate builds these
 * parts and then registers with the facade and the services library. Login answers and services ad
 * results wait in answers_ until OnFrame delivers them, so they never arrive inside the request.
 * g_servicesHost records which host the services library calls, and only that host may unregister.
 */
#include "platform/host/desktop/desktop_host.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/app_paths.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/settings_store.h"
#include "engine/core/time.h"
#include "platform/host/desktop/host_ui.h"
#include "platform/host/desktop/local_profile.h"
#include "platform/host/const.h"
#include "platform/host/tuvo_game.h"
#include "platform/native/desktop_host.h"

namespace AndroidInvoke {

namespace {
// The game's vibration is Shock (1, 10): a tenth of a second's buzz at its usual strength.
constexpr float kSecondsPerTime = 0.12f;
constexpr float kStrengthPerSize = 0.1f;

// The test is for the key and not for its value, so a stored zero also overrides the fallback.
float Setting(const char* key, float fallback) {
  return engine::SettingsStore::Get().HasKey(key) ? engine::SettingsStore::Get().GetFloat(key, fallback) : fallback;
}

// The host the services library calls; one at a time.
DesktopHost* g_servicesHost = nullptr;
}  // namespace

void DesktopHost::OnCreate() {
  GetScene()->KeepOnLoad(&GetObject());
  GetObject().SetName(kObjectName);
  engine::SceneObject* canvas = desktop::HostCanvas(GetObject());
  // Later siblings draw above earlier ones: the boxes, the page, the video, the toast on top.
  ads_.Build(*canvas);
  pages_.Build(*canvas);
  video_.Build(*canvas);
  toasts_.Build(*canvas);
  // Both registrations come after the builds, so that calls from the facade or the services
  // library find finished parts.
  TuvoGame().SetMono(this);
  RegisterWithServices();
}

void DesktopHost::OnDestroy() { UnregisterFromServices(); }

// Covers a host that is destroyed without OnDestroy. After OnDestroy it does nothing, as
// g_servicesHost no longer points here.
DesktopHost::~DesktopHost() { UnregisterFromServices(); }

// The hooks capture this, so they have to be withdrawn before the host goes away.
void DesktopHost::RegisterWithServices() {
  tuvogame::DesktopHostHooks hooks;
  hooks.showToast = [this](const std::string& text) { toasts_.Show(text); };
  // Milliseconds become seconds, and an amplitude of 255 becomes strength 1: 200 ms at amplitude
  // 51 gives 0.2 seconds at 0.2.
  hooks.vibrate = [this](int milliseconds, int amplitude) {
    // An amplitude of 0 or less is the device's default strength, the game's usual one.
    if (vibrate_ && milliseconds > 0) vibrate_(milliseconds / 1000.0f, amplitude > 0 ? amplitude / 255.0f : 1.0f);
  };
  hooks.isAdReady = [this](const std::string& position) {
    return position == Const::Instance().RewardVideo() && !video_.IsShowing();
  };
  hooks.openAd = [this](const std::string& position, int ticket) { OpenServicesAd(position, ticket); };
  // When registration is refused, g_servicesHost stays as it was, so this host's later
  // unregistering can't remove another host's hooks.
  if (!tuvogame::DesktopHost::Register(std::move(hooks))) return;
  g_servicesHost = this;
}

void DesktopHost::UnregisterFromServices() {
  if (g_servicesHost != this) return;
  g_servicesHost = nullptr;
  tuvogame::DesktopHost::Unregister();
}

void DesktopHost::OpenServicesAd(const std::string& position, int ticket) {
  // Both answers go out from the frame loop, in order: never inside the request, and the
  // result always before the close.
  auto opened = [this, ticket](bool isSuccess) {
    answers_.push_back([ticket, isSuccess] { tuvogame::DesktopHost::AdResult(ticket, isSuccess, 0); });
  };
  // Other positions get a failed result and no close, because no video was started for them.
  if (position != Const::Instance().RewardVideo()) {
    opened(false);
    return;
  }
  // Only the answer "success" counts as rewarded; any other answer still closes the ticket, but
  // with rewarded false.
  const bool started = video_.Start(Setting("HostVideoSeconds", 3.0f), [this, ticket](const std::string& answer) {
    answers_.push_back([ticket, rewarded = answer == "success"] { tuvogame::DesktopHost::AdClosed(ticket, rewarded); });
  });
  // The result is queued after Start returns. The video's callback must not run inside Start, or
  // the close would be queued ahead of the result.
  opened(started);  // one video at a time
}

void DesktopHost::OnFrame() {
  const float dt = engine::Time::UnscaledDeltaTime();
  video_.Tick(dt);
  ads_.Tick(dt);
  toasts_.Tick(dt);
  // The list is moved out before the answers run, because an answer may queue another, such as a
  // login success that asks for the user's info. The new one lands in answers_ and waits for the
  // next frame instead of changing the list being walked. The ticks come first so that anything
  // they queue goes out in this frame.
  auto due = std::move(answers_);
  answers_.clear();
  for (auto& answer : due) answer();
}

bool DesktopHost::IsBusy() const { return video_.IsShowing() || ads_.IsModal() || pages_.IsOpen(); }

// Without an action no video starts. The action is passed to Start as a copy, since it is still
// needed here for "busy", which is answered inside this call and not through answers_.
void DesktopHost::OpenAd(std::function<void(const std::string&)> action) {
  if (!action) return;
  if (!video_.Start(Setting("HostVideoSeconds", 3.0f), action)) action("busy");  // one video at a time
}

void DesktopHost::OpenAdBanner() { ads_.ShowBanner(100, false); }
void DesktopHost::OpenAdNativeBanner(int percentHeight) { ads_.ShowBanner(percentHeight, true); }
void DesktopHost::CloseAdBanner() { ads_.CloseBanner(); }
void DesktopHost::OpenAdInters() { ads_.ShowInterstitial(Setting("HostIntersSeconds", 1.5f), false); }
void DesktopHost::OpenAdNativeInters() { ads_.ShowInterstitial(Setting("HostIntersSeconds", 1.5f), true); }
void DesktopHost::OpenAdSplash() { ads_.ShowSplash(Setting("HostSplashSeconds", 1.5f)); }
void DesktopHost::OpenAdExpress(int percentTop, int percentLeft, int percentWidth, int percentHeight) {
  ads_.ShowExpress(percentTop, percentLeft, percentWidth, percentHeight);
}
void DesktopHost::OpenAdExpressV2(int percentTop, int percentLeft, int percentWidth, int percentHeight) {
  ads_.ShowExpress(percentTop, percentLeft, percentWidth, percentHeight);
}
void DesktopHost::ClostExpressAd() { ads_.CloseExpress(); }
void DesktopHost::ShowToast(const std::string& msg) { toasts_.Show(msg); }

// Shock(1, 10) gives 0.12 seconds at strength 1.0. Zero or negative values are ignored, as is a
// call while vibrate_ is unset.
void DesktopHost::Shock(int time, int size) {
  if (!vibrate_ || time <= 0 || size <= 0) return;
  vibrate_(static_cast<float>(time) * kSecondsPerTime, static_cast<float>(size) * kStrengthPerSize);
}

bool DesktopHost::IsAdReady() { return !video_.IsShowing(); }
bool DesktopHost::BannerStatus() { return ads_.BannerShowing(); }

// The profile is loaded when the answer is delivered, not when it is requested, so each step sees
// the file as it is then. One of the two callbacks is called, if it is set: success with action 0
// and the answer's text, or failure with action 0, a JSON object holding the error, and code -1.
void DesktopHost::AnswerFromProfile(LoginSuccess success, LoginFailure failure,
                                    std::function<std::string(const desktop::LocalProfile&)> answer) {
  answers_.push_back([success = std::move(success), failure = std::move(failure), answer = std::move(answer)] {
    std::string error;
    std::optional<desktop::LocalProfile> profile = desktop::LoadLocalProfile(error);
    if (!profile) {
      engine::Log::Error("DesktopHost login: " + error);
      if (failure) failure(0, nlohmann::json{{"error", error}}.dump(), -1);
      return;
    }
    if (success) success(0, answer(*profile));
  });
}

// The answer is an empty object, but the profile is still loaded, so a login fails when the
// profile can't be read. DoExit works the same way.
void DesktopHost::DoLogin(LoginSuccess success, LoginFailure failure) {
  AnswerFromProfile(std::move(success), std::move(failure), [](const desktop::LocalProfile&) { return "{}"; });
}
void DesktopHost::DoGetTokenAndSsoid(LoginSuccess success, LoginFailure failure) {
  AnswerFromProfile(std::move(success), std::move(failure), desktop::IdsAnswer);
}
void DesktopHost::DoGetUserInfo(LoginSuccess success, LoginFailure failure) {
  AnswerFromProfile(std::move(success), std::move(failure), desktop::UserInfoAnswer);
}
void DesktopHost::DoExit(LoginSuccess success, LoginFailure failure) {
  AnswerFromProfile(std::move(success), std::move(failure), [](const desktop::LocalProfile&) { return "{}"; });
}

void DesktopHost::JumpLeisureSubject() { toasts_.Show("更多好玩的游戏，敬请期待  More games soon"); }
void DesktopHost::ShowPrivacyPolicy() { pages_.Open("隐私政策  Privacy policy", "PrivacyPolicy.txt"); }
void DesktopHost::ShowUserAgreement() { pages_.Open("用户协议  User agreement", "UserAgreement.txt"); }

std::string DesktopHost::GetPlatformName() {
  return engine::SettingsStore::Get().GetString("HostPlatformName", "desktop");
}

int DesktopHost::GetBangHeight() { return engine::SettingsStore::Get().GetInt("HostBangHeight", 0); }

void DesktopHost::GameLevelEvent(const std::string& gameLevelKey, int gameStaus, int64_t gameDuration,
                                 const std::string& userLevel) {
  // dump() without an indent writes no line breaks and escapes those inside strings, so an event
  // stays on one line whatever its key holds.
  RecordEvent(nlohmann::json{{"event", "gameLevel"}, {"key", gameLevelKey}, {"status", gameStaus},
                             {"duration", gameDuration}, {"userLevel", userLevel}}
                  .dump());
}

void DesktopHost::OrdinaryEvent(const std::string& eventKey) {
  RecordEvent(nlohmann::json{{"event", "ordinary"}, {"key", eventKey}}.dump());
}

// Analytics stay on the machine: one JSON line each in events.jsonl of the data folder.
void DesktopHost::RecordEvent(const std::string& json) {
  engine::Log::Info("DesktopHost event " + json);
  const std::filesystem::path path = std::filesystem::path(engine::AppPaths::Get().DataFolder()) / "events.jsonl";
  // Append mode keeps earlier events, and the file is opened and closed again for each one.
  std::ofstream out(path, std::ios::app);
  out << json << "\n";
  // A stream that failed to open stays failed through the write, so this one check covers both
  // cases. The event is then still in the log.
  if (!out) engine::Log::Warning("DesktopHost: cannot append to " + path.string());
}

}  // namespace AndroidInvoke
