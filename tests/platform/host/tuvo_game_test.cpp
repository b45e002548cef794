// The platform facade: the no-bridge path, routing to the bridge, and the rewarded-video rule
// with a host answer arriving on a thread of its own.
#include "platform/host/tuvo_game.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/time.h"
#include "harness.h"
#include "unscaled_delays.h"

namespace {

using AndroidInvoke::TuvoGame;
using quillo::test::UnscaledDelays;
using engine::LogLevel;

// A host that records what it was asked and keeps the rewarded-video answer callbacks so the
// test can answer them from any thread.
class RecordingHost : public engine::Component, public AndroidInvoke::AndroidBridge {
 public:
  // One entry per operation in call order, the name followed by its arguments. Toasts and the
  // login operations are not listed here.
  std::vector<std::string> calls;
  // Entry i belongs to the i-th OpenAd. Entries stay after an answer, so a test can answer the
  // same request twice.
  std::vector<std::function<void(const std::string&)>> pendingVideos;
  // Kept apart from calls so that a test can clear and compare the toasts of one request alone.
  std::vector<std::string> toasts;

  void OpenAd(std::function<void(const std::string&)> action) override {
    calls.push_back("OpenAd");
    // The callback is only stored, so a request stays open until a test runs it.
    pendingVideos.push_back(std::move(action));
  }
  void OpenAdBanner() override { calls.push_back("OpenAdBanner"); }
  void OpenAdNativeBanner(int h) override { calls.push_back("OpenAdNativeBanner " + std::to_string(h)); }
  void CloseAdBanner() override { calls.push_back("CloseAdBanner"); }
  void OpenAdInters() override { calls.push_back("OpenAdInters"); }
  void OpenAdNativeInters() override { calls.push_back("OpenAdNativeInters"); }
  void OpenAdSplash() override { calls.push_back("OpenAdSplash"); }
  void OpenAdExpress(int t, int l, int w, int h) override { calls.push_back("OpenAdExpress " + Four(t, l, w, h)); }
  void OpenAdExpressV2(int t, int l, int w, int h) override { calls.push_back("OpenAdExpressV2 " + Four(t, l, w, h)); }
  void ClostExpressAd() override { calls.push_back("ClostExpressAd"); }
  void ShowToast(const std::string& msg) override { toasts.push_back(msg); }
  void Shock(int time, int size) override { calls.push_back("Shock " + std::to_string(time) + "," + std::to_string(size)); }
  // True here and in BannerStatus, because without a bridge the facade answers false: the two
  // paths cannot be confused.
  bool IsAdReady() override { return true; }
  bool BannerStatus() override { return true; }
  // The four login operations answer inside the call itself. Each uses its own action number, and
  // success alternates with failure, so a swapped route or callback shows up in the answers.
  void DoLogin(AndroidInvoke::LoginSuccess s, AndroidInvoke::LoginFailure) override { s(1, "login"); }
  void DoGetTokenAndSsoid(AndroidInvoke::LoginSuccess, AndroidInvoke::LoginFailure f) override { f(2, "token", 7); }
  void DoGetUserInfo(AndroidInvoke::LoginSuccess s, AndroidInvoke::LoginFailure) override { s(3, "info"); }
  void DoExit(AndroidInvoke::LoginSuccess, AndroidInvoke::LoginFailure f) override { f(4, "exit", 9); }
  void JumpLeisureSubject() override { calls.push_back("JumpLeisureSubject"); }
  void ShowPrivacyPolicy() override { calls.push_back("ShowPrivacyPolicy"); }
  void ShowUserAgreement() override { calls.push_back("ShowUserAgreement"); }
  std::string GetPlatformName() override { return "oppoAd"; }
  void GameLevelEvent(const std::string& k, int s, int64_t d, const std::string& u) override {
    calls.push_back("GameLevelEvent " + k + "," + std::to_string(s) + "," + std::to_string(d) + "," + u);
  }
  void OrdinaryEvent(const std::string& k) override { calls.push_back("OrdinaryEvent " + k); }
  // Any value but 1 would do, since 1 is what the facade gives when there is no bridge.
  int GetBangHeight() override { return 88; }

 private:
  static std::string Four(int a, int b, int c, int d) {
    return std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," + std::to_string(d);
  }
};

// Each test starts with neither a bridge nor a delayed-call service and adds what it needs through
// AddHost and AddDelays. Both are static state of the facade that refers to components in this
// fixture's scene, so TearDown must clear them before the harness goes.
class TuvoGameTest : public ::testing::Test {
 protected:
  void TearDown() override {
    TuvoGame().SetMono(nullptr);
    TuvoGame::SetDelayCallUnScale(nullptr);
    h.Frames(1);  // leave no posted work behind for the next test
  }

  // Registers the new component as the facade's bridge. The returned pointer is not owned by the
  // test and is good only as long as the scene object lives.
  RecordingHost* AddHost() {
    auto* host = h.Scene().CreateObject("AndroidManaager")->AddComponent<RecordingHost>();
    TuvoGame().SetMono(host);
    return host;
  }
  UnscaledDelays* AddDelays() {
    auto* delays = h.Scene().CreateObject("Delays")->AddComponent<UnscaledDelays>();
    // The lambda keeps a raw pointer to the component, which is why TearDown replaces the service
    // with null.
    TuvoGame::SetDelayCallUnScale([delays](float s, std::function<void()> a) { delays->Schedule(s, std::move(a)); });
    return delays;
  }
  // The host answers a video on a thread of its own and has returned before the test goes on.
  static void AnswerFromHostThread(RecordingHost* host, size_t index, const std::string& answer) {
    // Capturing by reference works only because the join below comes before this function returns.
    std::thread t([&] { host->pendingVideos[index](answer); });
    // After the join, whatever the answer posted is already waiting, so the next frame is certain
    // to find it.
    t.join();
  }

  quillo::test::Harness h;
};

// Runs every table row against a facade with no bridge, twice each: the first call must log
// exactly the row's line at Log level, the second must add nothing. The answers and the callback
// counter are checked once at the end.
TEST_F(TuvoGameTest, WithoutBridgeEachKindOfOperationLogsOneLineAndReturnsTheDefault) {
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* message;
  };
  // The start values are the opposite of what is expected, so a call that failed to assign its
  // answer would be noticed: true must become false, "x" must become empty and 0 must become 1.
  bool readyAnswer = true, bannerAnswer = true;
  std::string platformAnswer = "x";
  int bangAnswer = 0;
  int callbacksRun = 0;
  // All callbacks feed one counter, so a single check at the end covers the ad callbacks and the
  // login callbacks together.
  auto count = [&] { ++callbacksRun; };
  AndroidInvoke::LoginSuccess ok = [&](int, const std::string&) { ++callbacksRun; };
  AndroidInvoke::LoginFailure bad = [&](int, const std::string&, int) { ++callbacksRun; };
  // Several operations share a line: the openers all say __OpenAd, and BannerStatus says the
  // __IsAdReady one. The texts are compared whole, so a changed message in the facade must be
  // changed here too.
  const std::vector<Case> cases = {
      {"OpenAd", [&] { TuvoGame::OpenAd(count); }, "TuvoGame __OpenAd manager is null"},
      {"OpenAdBanner", [] { TuvoGame::OpenAdBanner(); }, "TuvoGame __OpenAd manager is null"},
      {"OpenAdNativeBanner", [] { TuvoGame::OpenAdNativeBanner(100); }, "TuvoGame __OpenAd manager is null"},
      {"CloseAdBanner", [] { TuvoGame::CloseAdBanner(); }, "TuvoGame __CloseAdBanner manager is null"},
      {"OpenAdInters", [] { TuvoGame::OpenAdInters(); }, "TuvoGame __OpenAd manager is null"},
      {"OpenAdNativeInters", [] { TuvoGame::OpenAdNativeInters(); }, "TuvoGame __OpenAd manager is null"},
      {"OpenAdSplash", [] { TuvoGame::OpenAdSplash(); }, "TuvoGame __OpenAd manager is null"},
      {"OpenAdExpress", [&] { TuvoGame::OpenAdExpress(1, 2, 3, 4, count); }, "TuvoGame __OpenAd manager is null"},
      {"OpenAdExpressV2", [] { TuvoGame::OpenAdExpressV2(1, 2, 3, 4); }, "TuvoGame __OpenAd manager is null"},
      {"ClostExpressAd", [] { TuvoGame::ClostExpressAd(); }, "TuvoGame __ClostNativeAd manager is null"},
      {"ShowToast", [] { TuvoGame::ShowToast("hi"); }, "TuvoGame __ShowToast manager is null"},
      {"Shock", [] { TuvoGame::Shock(1, 10); }, "TuvoGame __Shock manager is null"},
      {"IsAdReady", [&] { readyAnswer = TuvoGame::IsAdReady(); }, "TuvoGame __IsAdReady manager is null"},
      {"BannerStatus", [&] { bannerAnswer = TuvoGame::BannerStatus(); }, "TuvoGame __IsAdReady manager is null"},
      {"DoLogin", [&] { TuvoGame::DoLogin(ok, bad); }, "TuvoGame __DoLogin manager is null"},
      {"DoGetTokenAndSsoid", [&] { TuvoGame::DoGetTokenAndSsoid(ok, bad); }, "TuvoGame __DoGetTokenAndSsoid manager is null"},
      {"DoGetUserInfo", [&] { TuvoGame::DoGetUserInfo(ok, bad); }, "TuvoGame __DoGetUserInfo manager is null"},
      {"DoExit", [&] { TuvoGame::DoExit(ok, bad); }, "TuvoGame __DoExit manager is null"},
      {"JumpLeisureSubject", [] { TuvoGame::JumpLeisureSubject(); }, "TuvoGame __JumpLeisureSubject manager is null"},
      {"ShowPrivacyPolicy", [] { TuvoGame::ShowPrivacyPolicy(); }, "TuvoGame __ShowPrivacyPolicy manager is null"},
      {"ShowUserAgreement", [] { TuvoGame::ShowUserAgreement(); }, "TuvoGame __ShowUserAgreement manager is null"},
      {"GetPlatformName", [&] { platformAnswer = TuvoGame::GetPlatformName(); }, "TuvoGame __GetPlatformName manager is null"},
      {"GameLevelEvent", [] { TuvoGame::GameLevelEvent("L1", 1, 5000000000LL, "u"); }, "TuvoGame __GameLevelEvent manager is null"},
      {"OrdinaryEvent", [] { TuvoGame::OrdinaryEvent("e"); }, "TuvoGame __OrdinaryEvent manager is null"},
      {"GetBangHeight", [&] { bangAnswer = TuvoGame::GetBangHeight(); }, "TuvoGame GetBangHeight manager is null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Setting the bridge to null also forgets which lines were said. Without it OpenAdBanner would
    // stay silent after OpenAd, because both share one line, and the size check would fail with 0.
    TuvoGame().SetMono(nullptr);  // every kind is said afresh
    h.ClearLogs();
    c.call();
    ASSERT_EQ(h.Logs().size(), 1u);
    EXPECT_EQ(h.Logs()[0].message, c.message);
    EXPECT_EQ(h.Logs()[0].level, LogLevel::Log);
    c.call();
    EXPECT_EQ(h.Logs().size(), 1u) << "a repeat of the same kind says nothing more";
  }
  // Kinds are told apart by their line: the second operation of a kind already said stays quiet.
  h.ClearLogs();
  // The last reset came before the GetBangHeight row, so the __OpenAd line has not been said
  // since. OpenAdInters says it, OpenAdSplash would say the same text and stays quiet, which
  // leaves one line.
  TuvoGame::OpenAdInters();
  TuvoGame::OpenAdSplash();
  EXPECT_EQ(h.Logs().size(), 1u);
  EXPECT_FALSE(readyAnswer);
  EXPECT_FALSE(bannerAnswer);
  EXPECT_EQ(platformAnswer, "");
  EXPECT_EQ(bangAnswer, 1);
  // A full second of frames gives a callback that was wrongly posted or delayed the time to run
  // before the counter is read.
  h.Seconds(1);
  EXPECT_EQ(callbacksRun, 0);  // callbacks passed in are dropped
}

// Calls the operations in a fixed order and compares the whole record, so a missing, doubled or
// misrouted call fails as well as a wrong argument.
TEST_F(TuvoGameTest, WithBridgeOperationsReachTheHostWithTheirArgumentsAndAnswers) {
  RecordingHost* host = AddHost();
  int expressCallbacks = 0;
  TuvoGame::OpenAdBanner();
  TuvoGame::OpenAdNativeBanner(100);
  TuvoGame::CloseAdBanner();
  TuvoGame::OpenAdInters();
  TuvoGame::OpenAdNativeInters();
  TuvoGame::OpenAdSplash();
  // Four different numbers are used so that exchanged arguments would change the recorded text.
  TuvoGame::OpenAdExpress(10, 20, 30, 40, [&] { ++expressCallbacks; });
  TuvoGame::OpenAdExpressV2(1, 2, 3, 4);
  TuvoGame::ClostExpressAd();
  TuvoGame::Shock(1, 10);
  TuvoGame::JumpLeisureSubject();
  TuvoGame::ShowPrivacyPolicy();
  TuvoGame::ShowUserAgreement();
  // 5000000000 does not fit in 32 bits, so a narrowing anywhere on the way to the host would
  // change the recorded number.
  TuvoGame::GameLevelEvent("L1", 2, 5000000000LL, "lv");
  TuvoGame::OrdinaryEvent("start");
  TuvoGame::ShowToast("hello");
  const std::vector<std::string> expected = {
      "OpenAdBanner", "OpenAdNativeBanner 100", "CloseAdBanner", "OpenAdInters", "OpenAdNativeInters",
      "OpenAdSplash", "OpenAdExpress 10,20,30,40", "OpenAdExpressV2 1,2,3,4", "ClostExpressAd", "Shock 1,10",
      "JumpLeisureSubject", "ShowPrivacyPolicy", "ShowUserAgreement", "GameLevelEvent L1,2,5000000000,lv",
      "OrdinaryEvent start"};
  // ShowToast was called too but is missing from this list, because the host records it in toasts.
  EXPECT_EQ(host->calls, expected);
  EXPECT_EQ(host->toasts, std::vector<std::string>{"hello"});
  EXPECT_TRUE(TuvoGame::IsAdReady());
  EXPECT_TRUE(TuvoGame::BannerStatus());
  EXPECT_EQ(TuvoGame::GetPlatformName(), "oppoAd");
  EXPECT_EQ(TuvoGame::GetBangHeight(), 88);

  std::vector<std::string> answers;
  auto ok = [&](int a, const std::string& j) { answers.push_back("ok " + std::to_string(a) + " " + j); };
  auto bad = [&](int a, const std::string& j, int c) {
    answers.push_back("bad " + std::to_string(a) + " " + j + " " + std::to_string(c));
  };
  TuvoGame::DoLogin(ok, bad);
  TuvoGame::DoGetTokenAndSsoid(ok, bad);
  TuvoGame::DoGetUserInfo(ok, bad);
  TuvoGame::DoExit(ok, bad);
  // No frame has run since the calls: the facade passes the host's answers straight through on the
  // calling thread, unlike the video answer, which waits for a frame.
  EXPECT_EQ(answers, (std::vector<std::string>{"ok 1 login", "bad 2 token 7", "ok 3 info", "bad 4 exit 9"}));

  h.Seconds(1);
  EXPECT_EQ(expressCallbacks, 0);  // the express callback is accepted and never called
  EXPECT_EQ(h.Count(LogLevel::Log, "manager is null"), 0);
}

// Nobody calls SetMono(nullptr) here. The facade must notice by itself that the registered
// component is gone and fall back to the no-bridge answer and its log line.
TEST_F(TuvoGameTest, ADestroyedBridgeCountsAsAbsent) {
  RecordingHost* host = AddHost();
  // Shows that the bridge was in use first, so the later change from 88 to 1 comes from the
  // destruction.
  EXPECT_EQ(TuvoGame::GetBangHeight(), 88);
  h.Scene().Destroy(&host->GetObject());
  // The frame lets the destruction take effect before the facade is asked again.
  h.Frames(1);
  h.ClearLogs();
  EXPECT_EQ(TuvoGame::GetManager(), nullptr);
  EXPECT_EQ(TuvoGame::GetBangHeight(), 1);
  EXPECT_EQ(h.Count(LogLevel::Log, "TuvoGame GetBangHeight manager is null"), 1);
}

// Follows one success through its stages: the host thread only posts it, the next frame asks the
// delay service for 0.1 seconds on the main thread, and the reward runs there once that time has
// passed.
TEST_F(TuvoGameTest, SuccessFromAHostThreadRewardsOnTheMainThreadATenthOfASecondLaterNotBefore) {
  RecordingHost* host = AddHost();
  UnscaledDelays* delays = AddDelays();
  // The test body runs the frames, so its own thread is the main thread that the callbacks are
  // compared with.
  const std::thread::id mainThread = std::this_thread::get_id();
  int rewards = 0;
  std::thread::id rewardThread;
  // A negative start time makes the later difference check fail if the reward never ran.
  double rewardAt = -1;
  TuvoGame::OpenAd([&] {
    ++rewards;
    rewardThread = std::this_thread::get_id();
    rewardAt = engine::Time::UnscaledNow();
  });
  ASSERT_EQ(host->pendingVideos.size(), 1u);

  AnswerFromHostThread(host, 0, "success");
  EXPECT_TRUE(delays->scheduledOn.empty());  // nothing happens on the host's thread
  h.Engine().Frame(0.02f);                    // the answer reaches the main thread
  ASSERT_EQ(delays->scheduledOn.size(), 1u);
  EXPECT_EQ(delays->scheduledOn[0], mainThread);
  EXPECT_FLOAT_EQ(delays->requestedSeconds[0], 0.1f);
  // Read before any further frame, so it marks the start of the wait that the reward time is
  // measured against.
  const double scheduledAt = engine::Time::UnscaledNow();

  h.Engine().Frame(0.05f);
  h.Engine().Frame(0.04f);
  EXPECT_EQ(rewards, 0);  // 0.09 s later: not yet
  // This frame brings the total to 0.05 + 0.04 + 0.02 = 0.11 s, the first one past the 0.1 s wait.
  h.Engine().Frame(0.02f);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(rewardThread, mainThread);
  // The small tolerance absorbs rounding from adding up frame times.
  EXPECT_GE(rewardAt - scheduledAt, 0.1 - 1e-6);
  EXPECT_TRUE(host->toasts.empty());

  // A second success for the same request only logs.
  AnswerFromHostThread(host, 0, "success");
  h.Seconds(0.5f);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(h.Count(LogLevel::Error, "Android 重复调用"), 1);
}

// Only the exact text "success" counts: other capitals, a trailing space and an empty answer are
// all refusals.
TEST_F(TuvoGameTest, AnyOtherAnswerShowsTheToastAndGivesNoReward) {
  RecordingHost* host = AddHost();
  UnscaledDelays* delays = AddDelays();
  const std::vector<std::string> answers = {"Success", "fail", "", "success ", "SUCCESS"};
  int rewards = 0;
  for (size_t i = 0; i < answers.size(); ++i) {
    SCOPED_TRACE("answer '" + answers[i] + "'");
    // Each round must show exactly one toast, so those of the round before are dropped first.
    host->toasts.clear();
    TuvoGame::OpenAd([&] { ++rewards; });
    // Each OpenAd adds one entry to pendingVideos and none is removed, so the loop index is also
    // the request's index.
    AnswerFromHostThread(host, i, answers[i]);
    h.Seconds(0.5f);
    EXPECT_EQ(host->toasts, std::vector<std::string>{"暂无视频广告，请稍后再试"});
  }
  EXPECT_EQ(rewards, 0);
  // A refusal must not even reach the delay service, which is stricter than giving no reward.
  EXPECT_TRUE(delays->scheduledOn.empty());
}

// If the guard against repeated answers were shared between requests, the second success would be
// taken for a repeat: one reward would be missing and the error logged.
TEST_F(TuvoGameTest, EachRequestCarriesItsOwnLock) {
  RecordingHost* host = AddHost();
  AddDelays();
  int first = 0, second = 0;
  TuvoGame::OpenAd([&] { ++first; });
  TuvoGame::OpenAd([&] { ++second; });
  // Both answers arrive at once from two host threads.
  std::thread a([&] { host->pendingVideos[0]("success"); });
  std::thread b([&] { host->pendingVideos[1]("success"); });
  a.join();
  b.join();
  // Long enough for the frame that picks up both answers and for the 0.1 s delay after it.
  h.Seconds(0.5f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(h.Count(LogLevel::Error, "Android 重复调用"), 0);
}

// AddDelays is left out on purpose. The reward must not be lost for want of the service; it runs
// without the 0.1 s wait.
TEST_F(TuvoGameTest, WithoutADelayedCallServiceTheRewardRunsAtOnceWithAWarning) {
  RecordingHost* host = AddHost();
  int rewards = 0;
  TuvoGame::OpenAd([&] { ++rewards; });
  AnswerFromHostThread(host, 0, "success");
  // Even without the delay the reward waits for a frame, because the answer came in on another
  // thread.
  EXPECT_EQ(rewards, 0);
  h.Frames(1);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(h.Count(LogLevel::Warning, "no delayed-call service"), 1);
}

}  // namespace
