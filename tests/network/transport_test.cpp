// NetMono: what each kind of answer gives the caller and the log.
#include <optional>

#include "network_fixture.h"

namespace quillo::test {
namespace {

using engine::LogLevel;

// Both fields stay unset until a callback runs, so an empty answer text can be told apart from no
// answer yet.
struct Outcome {
  std::optional<std::string> text;   // what the answer callback got
  std::optional<std::string> error;  // what the failure callback got
  // Either callback ends the wait, so a request that fails does not keep a test waiting for a
  // text.
  bool Done() const { return text || error; }
};

class Transport : public NetworkTest {
 protected:
  Outcome Post(const std::string& url, const std::string& body) {
    Outcome o;
    // The callbacks write into the local o by reference, which is why the wait below has to come
    // before the return.
    mono->StartPostData(url, body, [&](const std::string& t) { o.text = t; }, [&](const std::string& e) { o.error = e; });
    EXPECT_TRUE(Until([&] { return o.Done(); }));
    return o;
  }
  Outcome Get(const std::string& url) {
    Outcome o;
    mono->StartGetData(url, [&](const std::string& t) { o.text = t; }, [&](const std::string& e) { o.error = e; });
    EXPECT_TRUE(Until([&] { return o.Done(); }));
    return o;
  }
};

TEST_F(Transport, PostSendsUtf8JsonAndHandsBackTheBody) {
  server.Set("/echo", R"({"code":0})");
  Outcome o = Post(server.Url("/echo"), R"({"user_name":"小明 Ünï"})");
  EXPECT_EQ(o.text, R"({"code":0})");
  auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  // The expected body is spelled as bytes, so the check does not depend on how the compiler
  // encodes literals. Ü is C3 9C and ï is C3 AF; the n after \x9C ends that escape because it is
  // no hex digit.
  EXPECT_EQ(seen[0].body, "{\"user_name\":\"\xE5\xB0\x8F\xE6\x98\x8E \xC3\x9Cn\xC3\xAF\"}");
  EXPECT_EQ(seen[0].contentType, "application/json;charset=utf-8");
}

TEST_F(Transport, PostAnsweredWith500IsOneErrorLineAndAFailureForTheCaller) {
  server.Set("/fail", "boom", 500);
  Outcome o = Post(server.Url("/fail"), "{}");
  EXPECT_FALSE(o.text);
  ASSERT_TRUE(o.error);
  EXPECT_NE(o.error->find("500"), std::string::npos);
  // The caller's failure text and the log line are separate reports of one event, and the log must
  // not repeat it.
  EXPECT_EQ(h.Count(LogLevel::Error), 1);
}

TEST_F(Transport, GetHandsOnTheLastGoodBodyForOtherStatuses) {
  server.Set("/none", "", 204);
  server.Set("/good", "first body");
  server.Set("/empty", "");
  // Before any good answer a 204 gives "Nothing", and the log names the status.
  EXPECT_EQ(Get(server.Url("/none")).text, "Nothing");
  EXPECT_EQ(h.Count(LogLevel::Error, "状态编号:204返回内容:"), 1);
  EXPECT_EQ(Get(server.Url("/good")).text, "first body");
  // The 204 has no text of its own to give, so the caller gets what /good left behind.
  EXPECT_EQ(Get(server.Url("/none")).text, "first body");
  EXPECT_EQ(Get(server.Url("/empty")).text, "");
  // An empty good answer replaces the kept text too. That is why the 204 below gives an empty
  // text, not "first body" and not "Nothing", which stands only until the first good answer.
  EXPECT_EQ(mono->m_info, "");
  EXPECT_EQ(Get(server.Url("/none")).text, "");
}

TEST_F(Transport, GetWithAnErrorStatusIsAFailureNotTheLastBody) {
  server.Set("/good", "kept");
  server.Set("/missing", "gone", 404);
  EXPECT_EQ(Get(server.Url("/good")).text, "kept");
  Outcome o = Get(server.Url("/missing"));
  EXPECT_FALSE(o.text);
  EXPECT_TRUE(o.error);
  // The 404 leaves the kept text alone: its own body "gone" is neither stored nor handed to the
  // caller.
  EXPECT_EQ(mono->m_info, "kept");
}

TEST_F(Transport, RequestsWithoutAUsableAnswerReachTheCallerAsFailures) {
  // The limits are changed in place before the first request. They are small enough for the cases
  // below to cross them: half a second ends the stalled request, the 4096-byte answer passes 1024,
  // and the 4096-space body passes 2048.
  Network::NetMono::Limits().seconds = 0.5f;
  Network::NetMono::Limits().maxAnswerBytes = 1024;
  Network::NetMono::Limits().maxBodyBytes = 2048;
  server.Set("/big", std::string(4096, 'x'));
  struct Case {
    const char* what;
    std::string url;
    std::string body;
    const char* errorHas;
    bool alsoGet;  // a GET has no body to bound
  } cases[] = {
      {"refused connection", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", "{}", "", true},
      {"stalled server", server.Url("/stall"), "{}", "timed out", true},
      {"answer above the bound", server.Url("/big"), "{}", "larger than 1024", true},
      {"body above the bound", server.Url("/echo"), std::string(4096, ' '), "above the limit", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.ClearLogs();
    for (bool post : {true, false}) {
      if (!post && !c.alsoGet) continue;
      // A case runs as a POST first and then, where alsoGet is set, as a GET that must fail with
      // the same wording.
      Outcome o = post ? Post(c.url, c.body) : Get(c.url);
      EXPECT_FALSE(o.text);
      ASSERT_TRUE(o.error);
      EXPECT_NE(o.error->find(c.errorHas), std::string::npos) << *o.error;
    }
  }
  EXPECT_EQ(server.Count(), 2u);  // the large answer was asked for twice; the large body never went out
}

TEST_F(Transport, ARequestOfADestroyedNetMonoEndsWithoutCallingBack) {
  bool called = false;
  mono->StartPostData(server.Url("/stall"), "{}", [&](const std::string&) { called = true; },
                      [&](const std::string&) { called = true; });
  // Two frames run with the request pending, so the object is destroyed in the middle of it and
  // not before it began.
  h.Frames(2);
  h.Scene().Destroy(&mono->GetObject());
  // The stalled answer is let go only after the owner is destroyed; the other way round it could
  // reach a living NetMono and call back properly.
  server.Release();
  // Waiting here gives a late callback its chance to set the flag while the flag still exists.
  Settle();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace quillo::test
