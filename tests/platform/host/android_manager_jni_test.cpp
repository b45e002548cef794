// AndroidManager over a real JVM: every row of the host method table with its Java name,
// signature and result, the listener proxies answered from Java threads, host exceptions,
// the host's message entry points, and the facade's reward rule end to end.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "jni_host_fixture.h"
#include "unscaled_delays.h"

namespace {

using AndroidInvoke::TuvoGame;
using engine::LogLevel;
using quillo::test::JniHostTest;

TEST_F(JniHostTest, ComingUpTheBridgeTakesItsNameSurvivesAndRegisters) {
  // Host messages address the bridge by this object name, as the message test below does, so the
  // spelling has to match on both sides.
  EXPECT_EQ(manager->GetObject().GetName(), "AndroidManaager");
  EXPECT_EQ(manager->AUM.ClassName(), "quillo.javahost.HostActivity");
  // The bridge registers itself with the static facade when it comes up, which is what lets the
  // call below reach the Java host.
  EXPECT_EQ(TuvoGame::GetManager(), manager);
  EXPECT_EQ(TuvoGame::GetBangHeight(), 88);  // the facade reaches the Java host
}

TEST_F(JniHostTest, EveryOperationCallsItsJavaMethodWithItsArgumentsAndReturnsTheAnswer) {
  // One table line: how to run the operation, the call the Java side must have recorded, and the
  // result as text. A recorded call is the Java method name, followed by its arguments in brackets
  // if it has some.
  struct Row {
    const char* operation;
    std::function<std::string()> call;  // returns the result as text, empty for none
    const char* javaCall;
    const char* result;
  };
  AndroidInvoke::AndroidManager& m = *manager;
  // Wraps an operation without a result so that it fits the same column as the queries. The inner
  // lambda copies f because it is run later, when the parameter is gone.
  auto none = [](std::function<void()> f) { return [f] { f(); return std::string(); }; };
  const std::vector<Row> rows = {
      {"OpenAdBanner", none([&] { m.OpenAdBanner(); }), "ShowBannerAd", ""},
      {"OpenAdNativeBanner", none([&] { m.OpenAdNativeBanner(100); }), "ShowNativeBannerAd(100)", ""},
      {"CloseAdBanner", none([&] { m.CloseAdBanner(); }), "closeBannerAd", ""},
      {"OpenAdInters", none([&] { m.OpenAdInters(); }), "ShowInterstitialAd", ""},
      {"OpenAdNativeInters", none([&] { m.OpenAdNativeInters(); }), "ShowNativeInterstitialAd", ""},
      {"OpenAdSplash", none([&] { m.OpenAdSplash(); }), "ShowSplashAd", ""},
      {"OpenAdExpress", none([&] { m.OpenAdExpress(1, 2, 3, 4); }), "ShowNativeAd(1,2,3,4)", ""},
      {"OpenAdExpressV2", none([&] { m.OpenAdExpressV2(5, 6, 7, 8); }), "ShowNativeAdV2(5,6,7,8)", ""},
      {"ClostExpressAd", none([&] { m.ClostExpressAd(); }), "closeNativeAd", ""},
      {"ShowToast", none([&] { m.ShowToast("暂无视频广告，请稍后再试"); }), "showToast(暂无视频广告，请稍后再试)", ""},
      {"Shock", none([&] { m.Shock(1, 10); }), "shock(10,1)", ""},  // size first, then time
      {"IsAdReady", [&] { return std::string(m.IsAdReady() ? "true" : "false"); }, "isReady", "true"},
      {"BannerStatus", [&] { return std::string(m.BannerStatus() ? "true" : "false"); }, "bannerStatus", "true"},
      {"JumpLeisureSubject", none([&] { m.JumpLeisureSubject(); }), "jumpLeisureSubject", ""},
      {"ShowPrivacyPolicy", none([&] { m.ShowPrivacyPolicy(); }), "showPrivacyPolicy", ""},
      {"ShowUserAgreement", none([&] { m.ShowUserAgreement(); }), "showUserAgreement", ""},
      {"GetPlatformName", [&] { return m.GetPlatformName(); }, "queryPlatform", "oppoAd"},
      {"GameLevelEvent", none([&] { m.GameLevelEvent("Level_3", 2, int64_t{5'000'000'000}, "vip"); }),
       "gameLevelEvent(Level_3,2,5000000000,vip)", ""},  // the duration arrives as a whole long
      {"OrdinaryEvent", none([&] { m.OrdinaryEvent("start"); }), "ordinaryEvent(start)", ""},
      {"GetBangHeight", [&] { return std::to_string(m.GetBangHeight()); }, "obtainBangsHeight", "88"},
  };
  // Taking the calls also clears them, so whatever coming up has recorded does not end up in the
  // first row.
  TakeCalls();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.operation);
    EXPECT_EQ(row.call(), row.result);
    // Compared as a whole, so a second call to the host fails the row just as a wrong argument
    // does.
    EXPECT_EQ(TakeCalls(), row.javaCall);
  }
  EXPECT_EQ(h.Count(LogLevel::Log, "AUM Call shock"), 1);
  // No row may have run into a Java exception, which the bridge would have logged as an error.
  EXPECT_EQ(h.Count(LogLevel::Error), 0);
  // The host is given different values and the same four queries must follow, which shows that the
  // answers in the table came from Java and not from constants in the bridge.
  Configure("hold", false, false, "", 0);
  EXPECT_FALSE(m.IsAdReady());
  EXPECT_FALSE(m.BannerStatus());
  EXPECT_EQ(m.GetPlatformName(), "");
  EXPECT_EQ(m.GetBangHeight(), 0);
}

TEST_F(JniHostTest, ListenerRequestsPassAProxyThatTheHostAnswersFromItsOwnThread) {
  // The callbacks run on Java threads, so both vectors are filled under this lock.
  std::mutex lock;
  std::vector<std::string> answers;
  std::vector<std::thread::id> threads;
  auto note = [&](const std::string& a) {
    std::lock_guard g(lock);
    answers.push_back(a);
    threads.push_back(std::this_thread::get_id());
  };
  TakeCalls();
  manager->OpenAd([&](const std::string& s) { note("OpenAd " + s); });
  // This one starts the same Java method as OpenAd, hence two ShowRewardVideoAd entries among the
  // calls and two listeners waiting below.
  manager->InvokeAndroidCallBack([&](const std::string& s) { note("Invoke " + s); });
  manager->DoLogin([&](int a, const std::string& j) { note("login ok " + std::to_string(a) + " " + j); },
                   [&](int a, const std::string& j, int c) { note("login failed " + std::to_string(a) + j + std::to_string(c)); });
  manager->DoGetTokenAndSsoid([&](int, const std::string& j) { note("token ok " + j); },
                              [&](int a, const std::string& j, int c) {
                                note("token failed " + std::to_string(a) + " " + j + " " + std::to_string(c));
                              });
  // The failure callback may be left null, as here and for DoExit; both are answered with success.
  manager->DoGetUserInfo([&](int, const std::string& j) { note("info ok " + j); }, nullptr);
  manager->DoExit([&](int a, const std::string&) { note("exit ok " + std::to_string(a)); }, nullptr);
  EXPECT_EQ(TakeCalls(), "ShowRewardVideoAd\nShowRewardVideoAd\ndoLogin\ndoGetTokenAndSsoid\ndoGetUserInfo\ndoExit");
  EXPECT_EQ(Waiting("ShowRewardVideoAd"), 2);
  EXPECT_TRUE(answers.empty());  // nothing answers before the host does

  // Video answers go to the waiting listeners in the order they asked: "success" to OpenAd, then
  // "fail" to InvokeAndroidCallBack.
  AnswerVideo("success");
  AnswerVideo("fail");
  // The helper takes the text first and the number second, while the callback receives them the
  // other way round, giving "login ok 3" and then the text.
  AnswerSuccess("doLogin", "{\"a\":1}", 3);
  // Here 7 arrives as the callback's last argument and 4 as its first, with "{}" as the text
  // between them, so the note reads "token failed 4 {} 7".
  AnswerFailure("doGetTokenAndSsoid", 7, 4);
  AnswerSuccess("doGetUserInfo", "null");
  AnswerSuccess("doExit", "", 9);
  const std::vector<std::string> expected = {"OpenAd success", "Invoke fail", "login ok 3 {\"a\":1}",
                                             "token failed 4 {} 7", "info ok null", "exit ok 9"};
  // No frame is run before this check: the answers are already there because the bridge calls back
  // directly on the answering thread. Code that touches the scene from such a callback has to move
  // to the main thread by itself.
  EXPECT_EQ(answers, expected);
  for (std::thread::id t : threads) EXPECT_NE(t, std::this_thread::get_id());  // no hop in the bridge
}

TEST_F(JniHostTest, AHostExceptionIsAnErrorLineAndTheDefault) {
  // The last argument names the Java method that throws. The host is otherwise set to answer true,
  // so the false below is the bridge's default and not the host's answer.
  Configure("hold", true, true, "oppoAd", 88, "isReady");
  EXPECT_FALSE(manager->IsAdReady());
  // The line names the class, the method with its JNI signature, where ()Z means no arguments and
  // a boolean result, and then the Java exception with its message.
  EXPECT_EQ(h.Count(LogLevel::Error,
                    "Java exception in quillo.javahost.HostActivity.isReady()Z: java.lang.IllegalStateException: host "
                    "failed in isReady"),
            1);
  Configure("hold", true, true, "oppoAd", 88, "ShowRewardVideoAd");
  int answers = 0;
  manager->OpenAd([&](const std::string&) { ++answers; });
  EXPECT_EQ(h.Count(LogLevel::Error, "host failed in ShowRewardVideoAd"), 1);
  // JNI allows hardly any calls while an exception is pending, so a correct answer here shows that
  // the bridge has cleared it.
  EXPECT_EQ(manager->GetBangHeight(), 88);  // the bridge goes on
  // When the request itself throws, neither success nor failure is reported; a caller of OpenAd
  // must not count on being called.
  EXPECT_EQ(answers, 0);
}

TEST_F(JniHostTest, HostMessagesReachTheBridgeOnTheMainThread) {
  // The arguments are the target object's name, the method to run on it and a text parameter.
  engine::java::Class::Find("quillo.javahost.HostActivity")
      .CallStatic("sendMessageFromThread", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                  "AndroidManaager", "AndroidToVexelParameter", "你好");
  engine::java::Class::Find("quillo.javahost.HostActivity")
      .CallStatic("sendMessageFromThread", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                  "AndroidManaager", "AndroidToVexel", "");
  EXPECT_FALSE(h.Logged("Invoke AndroidToVexel"));  // queued for the main thread
  h.Frames(1);
  EXPECT_EQ(h.Count(LogLevel::Log, "Invoke AndroidToVexelParameter:你好"), 1);
  EXPECT_EQ(h.Count(LogLevel::Log, "Invoke AndroidToVexel"), 2);  // both lines begin so
  // A name that no object carries costs one warning when the queue is worked off.
  engine::java::Class::Find("quillo.javahost.HostActivity")
      .CallStatic("sendMessageFromThread", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", "Nobody",
                  "AndroidToVexel", "");
  h.Frames(1);
  EXPECT_EQ(h.Count(LogLevel::Warning, "nobody takes it"), 1);
}

TEST_F(JniHostTest, AWatchedVideoFromAJavaThreadPaysOnceOnTheMainThreadEvenWhenAnsweredTwice) {
  // The facade does no timing of its own here; it goes through the delay function set on the next
  // line, which hands the work to this component in the scene.
  auto* delays = h.Scene().CreateObject("Delays")->AddComponent<quillo::test::UnscaledDelays>();
  TuvoGame::SetDelayCallUnScale([delays](float s, std::function<void()> a) { delays->Schedule(s, std::move(a)); });
  const std::thread::id mainThread = std::this_thread::get_id();
  int rewards = 0;
  std::thread::id rewardThread;
  TuvoGame::OpenAd([&] {
    ++rewards;
    rewardThread = std::this_thread::get_id();
  });
  // The second argument makes the host answer the same request twice.
  AnswerVideo("success", 2);
  // Right after the Java thread has answered, nothing is scheduled yet; that waits for the main
  // thread's frames.
  EXPECT_TRUE(delays->scheduledOn.empty());
  h.Seconds(0.5f);
  EXPECT_EQ(rewards, 1);
  // The bridge calls back on a Java thread, as the listener test shows, so the move to the main
  // thread happens in the facade.
  EXPECT_EQ(rewardThread, mainThread);
  // The second answer is not swallowed silently: it leaves one error line and pays nothing.
  EXPECT_EQ(h.Count(LogLevel::Error, "Android 重复调用"), 1);

  // A video the host could not show: its toast goes back to the host, and no reward.
  TakeCalls();
  TuvoGame::OpenAd([&] { ++rewards; });
  AnswerVideo("fail");
  h.Seconds(0.5f);
  EXPECT_EQ(rewards, 1);
  // The order matters: the request goes out first, and the toast follows only once the host has
  // reported the failure.
  EXPECT_EQ(TakeCalls(), "ShowRewardVideoAd\nshowToast(暂无视频广告，请稍后再试)");
}

}  // namespace
