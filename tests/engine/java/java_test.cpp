// The engine's Java calls on a real JVM: calls by name and signature, texts both ways,
// failures as logged errors, local references let go, proxies called from Java threads and
// freed with them, and the host's message entry point.
#include "engine/java/java.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"

namespace {

using engine::LogLevel;
using engine::java::Class;
using engine::java::Object;

// gtest builds a new fixture object for each test, so the harness h is new each time, while the VM
// started in SetUpTestSuite stays up for the whole suite.
class JavaTest : public ::testing::Test {
 protected:
  // Started once for the suite because a process can't create a second JVM. With -Xcheck:jni the
  // JVM itself checks the arguments and state of JNI calls, so misuse shows up even where a result
  // happens to be right.
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(engine::java::StartVm({.classPath = {QUILLO_JAVA_FIXTURE_JAR}, .options = {"-Xcheck:jni"}, .libjvm = {}}, error))
        << error;
  }
  // Looks the class up by its dotted name and reads its static field. The second argument is the
  // field's JNI type descriptor, so it takes slashes, a leading L and a closing semicolon.
  Object Fixture() { return Class::Find("quillo.fixture.JavaFixture").GetStaticObjectField("instance", "Lquillo/fixture/JavaFixture;"); }

  quillo::test::Harness h;
};

TEST_F(JavaTest, CallsByNameAndSignatureCarryEveryArgumentAndResultKind) {
  Object fixture = Fixture();
  ASSERT_TRUE(fixture);
  EXPECT_EQ(fixture.ClassName(), "quillo.fixture.JavaFixture");
  EXPECT_EQ(fixture.Call<int>("add", "(II)I", 40, 2), 42);
  // The argument is an int64_t on purpose: a plain int is tagged 'I' and refused for a J
  // parameter, as the next test shows. Five thousand million doesn't fit 32 bits, so a cut-off
  // value would be seen.
  EXPECT_EQ(fixture.Call<int64_t>("twice", "(J)J", int64_t{5'000'000'000}), 10'000'000'000);
  EXPECT_FALSE(fixture.Call<bool>("flip", "(Z)Z", true));
  EXPECT_DOUBLE_EQ(fixture.Call<double>("half", "(D)D", 3.0), 1.5);
  // Mixes kinds in one call, so an argument put in the wrong slot or read at the wrong width
  // changes the joined text. The long is 2 to the 40th, 1099511627776.
  EXPECT_EQ(fixture.Call<std::string>("describe", "(Ljava/lang/String;IJZ)Ljava/lang/String;", "a", -3,
                                      int64_t{1} << 40, false),
            "a|-3|1099511627776|false");

  // Texts cross as UTF-16: Chinese and a character outside the 16-bit range both survive.
  Class fixtureClass = Class::Find("quillo/fixture/JavaFixture");
  // The four-byte character is U+1F600. Less 0x10000 that is 0xF600, whose upper ten bits give
  // d83d and lower ten de00. JNI's own "UTF" functions use a modified encoding without four-byte
  // sequences, so plain UTF-8 can't simply be handed to them.
  EXPECT_EQ(fixtureClass.CallStatic<std::string>("codeUnits", "(Ljava/lang/String;)Ljava/lang/String;", "暂\xF0\x9F\x98\x80"),
            "6682 d83d de00");
  const std::string text = "暂无视频广告，请稍后再试 \xF0\x9F\x98\x80";
  EXPECT_EQ(fixture.Call<std::string>("echo", "(Ljava/lang/String;)Ljava/lang/String;", text), text);
  EXPECT_EQ(h.Count(LogLevel::Error), 0);
}

TEST_F(JavaTest, EveryMistakeIsOneErrorLineAndTheDefault) {
  Object fixture = Fixture();
  struct Case {
    const char* name;
    std::function<bool()> callGivesDefault;
    const char* logged;
  };
  // The lambdas hold the fixture by reference and run only in the loop below. Each text on the
  // right is a part of the expected message, and arguments are counted from 1 there. Most mistakes
  // differ from a working call in a single point, such as the signature "(II" with no closing
  // bracket or result.
  const std::vector<Case> cases = {
      {"too few arguments", [&] { return fixture.Call<int>("add", "(II)I", 1) == 0; }, "takes 2 arguments, given 1"},
      {"a text for an int", [&] { return fixture.Call<int>("add", "(II)I", 1, "2") == 0; }, "argument 2 is 'L'"},
      {"an int for a long", [&] { return fixture.Call<int64_t>("twice", "(J)J", 1) == 0; }, "argument 1 is 'I'"},
      {"no such method", [&] { return fixture.Call<int>("subtract", "(II)I", 1, 2) == 0; }, "no such method"},
      {"wrong result kind", [&] { return fixture.Call<std::string>("add", "(II)I", 1, 2).empty(); }, "does not read as"},
      {"malformed signature", [&] { return fixture.Call<int>("add", "(II", 1, 2) == 0; }, "not a method signature"},
      {"call on null", [&] { return Object().Call<bool>("flip", "(Z)Z", false) == false; }, "called on a null object"},
      {"no such class", [&] { return Class::Find("quillo.fixture.Missing").IsNull(); }, "NoClassDefFoundError"},
      {"no such field",
       [&] { return Class::Find("quillo.fixture.JavaFixture").GetStaticObjectField("nobody", "Ljava/lang/Object;").IsNull(); },
       "has no static field nobody"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case so that the count of one belongs to this case alone.
    h.ClearLogs();
    EXPECT_TRUE(c.callGivesDefault());
    // An ASSERT, since the next line's failure text reads Logs()[0] and needs a logged line to be
    // there.
    ASSERT_EQ(h.Count(LogLevel::Error), 1);
    EXPECT_EQ(h.Count(LogLevel::Error, c.logged), 1) << h.Logs()[0].message;
  }
  // None of them left a pending exception behind: the next call works.
  EXPECT_EQ(fixture.Call<int>("add", "(II)I", 2, 2), 4);
}

TEST_F(JavaTest, AJavaExceptionIsLoggedWithItsTextAndCleared) {
  Object fixture = Fixture();
  // A call with no template argument is for a void method. The Java exception must be cleared
  // before control comes back, because most JNI functions may not be called while one is pending.
  // The add call at the end would show one left behind.
  fixture.Call("fail", "(Ljava/lang/String;)V", "the host broke");
  EXPECT_EQ(h.Count(LogLevel::Error,
                    "Java exception in quillo.fixture.JavaFixture.fail(Ljava/lang/String;)V: "
                    "java.lang.IllegalStateException: the host broke"),
            1);
  EXPECT_EQ(fixture.Call<int>("add", "(II)I", 1, 1), 2);
}

// A native thread that never returns to Java has no frame whose end would free its local
// references, so each call must let go of its own. Six thousand results pass through this loop,
// none of them kept.
TEST_F(JavaTest, NoLocalReferenceOutlivesItsCall) {
  Object fixture = Fixture();
  for (int i = 0; i < 3000; ++i) {
    fixture.Call<std::string>("echo", "(Ljava/lang/String;)Ljava/lang/String;", "text " + std::to_string(i));
    fixture.Call<Object>("make", "()Ljava/lang/Object;");
  }
  Class fixtureClass = Class::Find("quillo.fixture.JavaFixture");
  EXPECT_EQ(fixtureClass.CallStatic<int>("liveAfterGc", "()I"), 0);
  // The count does see what is still held: these results are kept.
  std::vector<Object> kept;
  // Keeping five results and finding five alive shows that the zero above was a real count and not
  // a method that answers zero whatever happens.
  for (int i = 0; i < 5; ++i) kept.push_back(fixture.Call<Object>("make", "()Ljava/lang/Object;"));
  EXPECT_EQ(fixtureClass.CallStatic<int>("liveAfterGc", "()I"), 5);
}

// One Object is used from four threads at once. A JNI local reference is valid only in the thread
// that got it, so this works only if the Object holds a reference good in all of them.
TEST_F(JavaTest, ThreadsOfOurOwnAttachOnTheirFirstCall) {
  Object fixture = Fixture();
  std::vector<int> sums(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      // Each thread writes its own element, so no lock is needed, and the joins come before the
      // read. Thread t adds t + 1 fifty times: 50 for t = 0, 200 for t = 3.
      for (int i = 0; i < 50; ++i) sums[t] += fixture.Call<int>("add", "(II)I", t, 1);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(sums, (std::vector<int>{50, 100, 150, 200}));
}

TEST_F(JavaTest, AProxyRunsItsHandlerOnTheCallingJavaThread) {
  struct Seen {
    std::string method;
    int code;
    std::string text;
    std::thread::id thread;
  };
  std::mutex lock;
  std::vector<Seen> seen;
  Object proxy = engine::java::MakeProxy("quillo.fixture.Listener", [&](const engine::java::ProxyCall& call) {
    // The handler runs on whichever Java thread makes the call, and the second call comes from
    // another one, so the list is guarded.
    std::lock_guard g(lock);
    seen.push_back({call.Method(), call.Int(0), call.String(1), std::this_thread::get_id()});
  });
  ASSERT_TRUE(proxy);
  Class fixture = Class::Find("quillo.fixture.JavaFixture");
  const char* sig = "(Lquillo/fixture/Listener;ILjava/lang/String;)V";
  fixture.CallStatic("callListener", sig, proxy, 7, "登录成功");
  // The list is read below without the lock, which relies on this call returning only after its
  // thread has finished with the proxy.
  fixture.CallStatic("callListenerOnThread", sig, proxy, -1, "");
  // Made before the size check, so a handler run caused by treating the proxy as a plain object
  // would appear as a third entry.
  EXPECT_TRUE(fixture.CallStatic<bool>("behavesAsObject", "(Lquillo/fixture/Listener;)Z", proxy));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "onEvent");
  EXPECT_EQ(seen[0].code, 7);
  EXPECT_EQ(seen[0].text, "登录成功");
  EXPECT_EQ(seen[0].thread, std::this_thread::get_id());
  EXPECT_EQ(seen[1].code, -1);
  EXPECT_NE(seen[1].thread, std::this_thread::get_id());
  EXPECT_EQ(h.Count(LogLevel::Error), 0);
}

TEST_F(JavaTest, AProxyHandlerThatMisreadsOrThrowsIsLoggedAndJavaGoesOn) {
  // One call gives three log lines: a misread argument yields its default and lets the handler go
  // on, so the second read and the throw are reached too. Indexes start at 0 here but at 1 in the
  // messages, so Int(5) is reported as argument 6.
  Object proxy = engine::java::MakeProxy("quillo.fixture.Listener", [](const engine::java::ProxyCall& call) {
    EXPECT_EQ(call.String(0), "");  // an int read as a text
    EXPECT_EQ(call.Int(5), 0);      // no such argument
    throw std::runtime_error("handler broke");
  });
  Class fixture = Class::Find("quillo.fixture.JavaFixture");
  fixture.CallStatic("callListener", "(Lquillo/fixture/Listener;ILjava/lang/String;)V", proxy, 1, "x");
  EXPECT_EQ(h.Count(LogLevel::Error, "argument 1 is not a java/lang/String"), 1);
  EXPECT_EQ(h.Count(LogLevel::Error, "no argument 6"), 1);
  EXPECT_EQ(h.Count(LogLevel::Error, "Java proxy onEvent: std::runtime_error: handler broke"), 1);
  // The C++ exception ends at the proxy. It isn't turned into a Java one, so callListener returns
  // normally.
  EXPECT_EQ(h.Count(LogLevel::Error, "Java exception"), 0);
  EXPECT_EQ(engine::java::MakeProxy("quillo.fixture.NoSuchListener", [](const engine::java::ProxyCall&) {}).IsNull(), true);
}

TEST_F(JavaTest, AProxyHandlerIsFreedOnceJavaCollectsTheProxy) {
  auto token = std::make_shared<int>(0);
  {
    Object proxy = engine::java::MakeProxy("quillo.fixture.Listener", [token](const engine::java::ProxyCall&) {});
    ASSERT_TRUE(proxy);
    // One owner is this test and the other the stored handler. Exactly 2 means no further copy of
    // the handler was left behind in making the proxy.
    EXPECT_EQ(token.use_count(), 2);
  }
  Class fixture = Class::Find("quillo.fixture.JavaFixture");
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // When a collected object is cleaned up is up to the JVM, so this asks again every 20 ms and
  // gives up after ten seconds instead of trusting one collection.
  while (token.use_count() > 1 && std::chrono::steady_clock::now() < limit) {
    fixture.CallStatic("collect", "()V");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(token.use_count(), 1);
}

TEST_F(JavaTest, HostMessagesReachTheSinkFromAJavaThread) {
  std::mutex lock;
  std::vector<std::string> got;
  ASSERT_TRUE(engine::java::SetMessageSink("quillo.fixture.Messenger",
                                           [&](const std::string& o, const std::string& m, const std::string& s) {
                                             std::lock_guard g(lock);
                                             got.push_back(o + "/" + m + "/" + s);
                                           }));
  Class messenger = Class::Find("quillo.fixture.Messenger");
  messenger.CallStatic("sendFromThread", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", "AndroidManaager",
                       "AndroidToVexelParameter", "你好");
  EXPECT_EQ(got, std::vector<std::string>{"AndroidManaager/AndroidToVexelParameter/你好"});
  h.ClearLogs();
  // The class exists but doesn't declare the native method that the sink is bound to, so
  // installing must fail with false and one error instead of throwing.
  EXPECT_FALSE(engine::java::SetMessageSink("quillo.fixture.JavaFixture", nullptr));
  EXPECT_EQ(h.Count(LogLevel::Error, "has no static native sendMessage"), 1);
}

}  // namespace
