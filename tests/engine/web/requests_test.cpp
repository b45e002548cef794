// Requests against a real loopback server: what each kind of answer reports.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>

#include "engine/core/time.h"
#include "loopback_server.h"
#include "web_test_support.h"

namespace quillo::test {
namespace {

// Runs requests against loopback servers whose routes answer, fail, stall or wait on purpose, and
// checks what the request object then reports. Handlers run on server threads while the test pumps
// engine frames, so a request moves on only as frames pass. The fixture's mutex and condition
// variable let completions in the engine steer when the server answers. Tests that need other
// limits install their settings before sending, and TearDown restores the old ones.
class Requests : public WebTest {
 protected:
  void SetUp() override {
    WebTest::SetUp();
    auto& r = server.Routes();
    r.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    r.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    r.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    r.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("boom", "text/plain");
    });
    r.Get("/text", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("汉字 ✓ é — Ω", "text/plain; charset=utf-8");
    });
    r.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      // Blocks until a test calls Release() or the server stops, with ten seconds as the upper
      // bound, so a forgotten release cannot hang the run for good.
      server.Hold();
      res.set_content("late", "text/plain");
    });
    r.Get(R"(/after/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      // The path sets the delay: /after/200 sleeps 200 ms and answers "200".
      std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.matches[1])));
      res.set_content(req.matches[1], "text/plain");
    });
    // /turn/i answers once the engine has completed request i + 1 (see the ordering test).
    r.Get(R"(/turn/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      const int i = std::stoi(req.matches[1]);
      std::unique_lock lock(turnMutex);
      // Since lastCompleted starts at 10, /turn/9 may answer at once; its completion stores 9,
      // which frees /turn/8, and so on down to 0. After five seconds the handler answers
      // regardless, so a wrong order shows up as a failed comparison and not as a deadlock.
      turnChanged.wait_for(lock, std::chrono::seconds(5), [&] { return lastCompleted == i + 1; });
      res.set_content(req.matches[1], "text/plain");
    });
    // Echoes content type, token and raw body separated by bars, then the parameters the server
    // parsed. A missing header reads as empty and leaves two bars side by side.
    r.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      std::string out = req.get_header_value("Content-Type") + "|" + req.get_header_value("X-Token") + "|" + req.body;
      for (const auto& [name, value] : req.params) out += "|" + name + "=" + value;
      res.set_content(out, "text/plain");
    });
    // Comes last because routes have to be in place before the server thread starts listening.
    server.Start();
  }

  // Declared before the server, whose handler threads use them until it stops.
  std::mutex turnMutex;
  std::condition_variable turnChanged;
  static constexpr int kTurns = 10;
  int lastCompleted = kTurns;  // index of the /turn request the engine completed last
  LoopbackServer server;
};

struct AnswerCase {
  const char* path;
  long status;
  bool httpError;
  const char* error;  // expected error text; "" for none
  const char* body;
};

TEST_F(Requests, EachAnswerIsReportedApart) {
  const AnswerCase cases[] = {
      {"/ok", 200, false, "", "hello"},
      {"/empty", 204, false, "", ""},
      {"/missing", 404, true, "HTTP/1.1 404 Not Found", "not here"},
      {"/fail", 500, true, "HTTP/1.1 500 Internal Server Error", "boom"},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = Sent(engine::WebRequest::Get(server.Url(c.path)));
    ASSERT_TRUE(Finish(r));
    // An answer with an error status still counts as a working connection: IsHttpError() and the
    // status line in Error() report it, and the page stays in Body().
    EXPECT_FALSE(r->IsConnectionError());
    EXPECT_EQ(r->StatusCode(), c.status);
    EXPECT_EQ(r->IsHttpError(), c.httpError);
    EXPECT_EQ(r->Error(), c.error);
    EXPECT_EQ(r->Body(), c.body);
    EXPECT_FALSE(r->IsCancelled());
  }
}

TEST_F(Requests, RefusedConnectionIsAConnectionErrorWithoutStatus) {
  auto r = Sent(engine::WebRequest::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/ok"));
  ASSERT_TRUE(Finish(r));
  EXPECT_TRUE(r->IsConnectionError());
  EXPECT_FALSE(r->IsHttpError());
  // Status 0 tells a request that got no answer from one the server turned down.
  EXPECT_EQ(r->StatusCode(), 0);
  EXPECT_NE(r->Error(), "");
  EXPECT_EQ(r->Body(), "");
}

TEST_F(Requests, StalledServerEndsAtTheStallTimeOut) {
  engine::WebSettings quick;
  quick.stallSeconds = 0.3f;
  engine::WebServer::SetSettings(quick);
  // Taken before sending, so the measured wait covers the whole stall period and the lower bound
  // below holds.
  const auto start = std::chrono::steady_clock::now();
  auto r = Sent(engine::WebRequest::Get(server.Url("/stall")));
  ASSERT_TRUE(Finish(r));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(r->IsConnectionError());
  EXPECT_NE(r->Error().find("Timed out"), std::string::npos) << r->Error();
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  // Far below the ten seconds of Hold(), so passing means the engine's own limit ended the request
  // and not the handler giving up.
  EXPECT_LT(waited, std::chrono::seconds(3));
  EXPECT_EQ(web_->InFlight(), 0u);
}

TEST_F(Requests, RequestsQueuedForAConnectionAreNotStalled) {
  // One connection: each request waits for the ones before it longer than the stall limit,
  // but is never itself silent that long once it runs.
  engine::WebSettings oneAtATime;
  oneAtATime.maxHostConnections = 1;
  oneAtATime.stallSeconds = 0.5f;
  engine::WebServer::SetSettings(oneAtATime);
  std::vector<engine::WebRequestRef> requests;
  // Served one after another at 200 ms each, the third ends about 600 ms after it was sent, past
  // the 500 ms limit, though each is silent for only about 200 ms once running. A stall clock
  // started at Send() would fail it.
  for (int i = 0; i < 3; ++i) requests.push_back(Sent(engine::WebRequest::Get(server.Url("/after/200"))));
  // Only the last request is waited for; the loop below relies on the earlier ones having finished
  // before it.
  ASSERT_TRUE(FramesUntil([&] { return requests.back()->IsDone(); }));
  for (auto& r : requests) {
    EXPECT_FALSE(r->IsConnectionError()) << r->Error();
    EXPECT_EQ(r->Text(), "200");
  }
}

TEST_F(Requests, NonAsciiBodyArrivesByteForByte) {
  auto r = Sent(engine::WebRequest::Get(server.Url("/text")));
  ASSERT_TRUE(Finish(r));
  EXPECT_EQ(r->Text(), "汉字 ✓ é — Ω");
}

TEST_F(Requests, PostSendsRawBodyAndHeaders) {
  auto r = engine::WebRequest::Post(server.Url("/echo"), "{\"name\":\"汉字\"}", "application/json;charset=utf-8");
  r->SetHeader("X-Token", "abc");
  // The returned reference can be dropped, as r refers to the same request. The header is set
  // first so that it goes out with it.
  Sent(r);
  ASSERT_TRUE(Finish(r));
  EXPECT_EQ(r->StatusCode(), 200);
  EXPECT_EQ(r->Text(), "application/json;charset=utf-8|abc|{\"name\":\"汉字\"}");
}

TEST_F(Requests, FormPostIsUrlEncoded) {
  // The space becomes %20 and the ampersand %26, so the value cannot be taken for two fields; each
  // Chinese character becomes three escaped UTF-8 bytes. The body keeps the given order, but the
  // server's parameter map sorts by name, so city is echoed before name.
  auto r = Sent(engine::WebRequest::PostForm(server.Url("/echo"), {{"name", "a b&c"}, {"city", "北京"}}));
  ASSERT_TRUE(Finish(r));
  // The server decodes the fields back to what was given.
  EXPECT_EQ(r->Text(),
            "application/x-www-form-urlencoded||name=a%20b%26c&city=%E5%8C%97%E4%BA%AC|city=北京|name=a b&c");
}

TEST_F(Requests, ManyInFlightCompleteInTheirOwnOrderOnLaterFrames) {
  // The server answers request i only once the engine has completed request i + 1, so they
  // can only finish in reverse order of sending, and only if all are in flight together.
  constexpr int kCount = kTurns;
  engine::WebSettings allAtOnce;
  // Every request needs its own connection: with fewer, request 9 would queue behind requests that
  // are themselves waiting for it.
  allAtOnce.maxHostConnections = kCount;
  engine::WebServer::SetSettings(allAtOnce);
  std::vector<engine::WebRequestRef> requests;
  std::vector<int> finished;
  for (int i = 0; i < kCount; ++i) {
    auto r = engine::WebRequest::Get(server.Url("/turn/" + std::to_string(i)));
    // The index is captured by value because the loop variable changes. The lock covers only
    // lastCompleted, which handler threads read; finished has none, so callbacks must run on the
    // thread that pumps the frames.
    r->OnDone([&, i](engine::WebRequest&) {
      finished.push_back(i);
      {
        std::lock_guard lock(turnMutex);
        lastCompleted = i;
      }
      turnChanged.notify_all();
    });
    requests.push_back(Sent(r));
  }
  EXPECT_EQ(web_->InFlight(), size_t(kCount));
  // No frame has run since the first Send(), so nothing may count as done yet, however fast the
  // server was.
  EXPECT_TRUE(std::none_of(requests.begin(), requests.end(), [](auto& r) { return r->IsDone(); }));
  ASSERT_TRUE(FramesUntil([&] { return finished.size() == kCount; }));
  std::vector<int> reverse;
  for (int i = kCount - 1; i >= 0; --i) reverse.push_back(i);
  EXPECT_EQ(finished, reverse);
  // Each reply carries its own index, which shows that answers were not swapped between requests.
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(requests[i]->Text(), std::to_string(i));
  EXPECT_EQ(web_->InFlight(), 0u);
}

// A component that fetches in a routine and records what it got.
class Fetcher : public engine::Component {
 public:
  std::string url;
  std::string got;
  // Tells a routine that never resumed from one that resumed with an empty answer.
  bool resumed = false;
  engine::WebRequestRef request;
  // Sends with this component as owner, suspends until the request is done, then copies the text
  // into the component. The url must be set before the routine starts. The request is kept in a
  // member, so it stays reachable across the suspension.
  engine::Routine Fetch() {
    request = engine::WebRequest::Get(url);
    request->SetOwner(this);
    request->Send();
    co_await request->Wait();
    resumed = true;
    got = std::string(request->Text());
  }
};

TEST_F(Requests, RoutineResumesWithTheAnswer) {
  auto* f = h.Scene().CreateObject("fetcher")->AddComponent<Fetcher>();
  f->url = server.Url("/ok");
  f->StartRoutine(f->Fetch());
  ASSERT_TRUE(FramesUntil([&] { return f->resumed; }));
  EXPECT_EQ(f->got, "hello");
}

TEST_F(Requests, DestroyedOwnerEndsTheRequestWithoutCallback) {
  auto* object = h.Scene().CreateObject("owner");
  auto* owner = object->AddComponent<Fetcher>();
  bool called = false;
  auto r = engine::WebRequest::Get(server.Url("/stall"));
  r->SetOwner(owner);
  r->OnDone([&](engine::WebRequest&) { called = true; });
  Sent(r);
  h.Frames(2);
  // Guards the premise: had the request already ended, destroying the owner would prove nothing.
  ASSERT_FALSE(r->IsDone());
  h.Scene().Destroy(object);
  h.Frames(2);
  EXPECT_TRUE(r->IsDone());
  EXPECT_TRUE(r->IsCancelled());
  EXPECT_EQ(web_->InFlight(), 0u);
  // Lets the stalled handler answer after the cancellation. The frames that follow give a late
  // reply the chance to reach the callback, which must stay silent.
  server.Release();
  h.Frames(5);
  EXPECT_FALSE(called);
}

TEST_F(Requests, AbortEndsWithoutCallbackAndSendingTwiceIsRefused) {
  bool called = false;
  auto r = engine::WebRequest::Get(server.Url("/stall"));
  r->OnDone([&](engine::WebRequest&) { called = true; });
  Sent(r);
  // The request is already under way, so a second Send() returns false and leaves the first
  // running.
  EXPECT_FALSE(r->Send());
  h.Frames(1);
  r->Abort();
  // No frame runs between Abort() and this check, so the request has to be done as soon as Abort()
  // returns.
  EXPECT_TRUE(r->IsDone());
  EXPECT_TRUE(r->IsCancelled());
  server.Release();
  h.Frames(5);
  EXPECT_FALSE(called);
  EXPECT_EQ(web_->InFlight(), 0u);
}

// A body larger than the limit ends the request with an error naming the limit, whether its
// header says so at once, lies about it or sends no length at all; nothing of it is kept.
TEST_F(Requests, BodiesPastTheLimitEndTheRequest) {
  // Starts from the current settings so that only the body limit changes.
  engine::WebSettings settings = engine::WebServer::Settings();
  settings.maxBodyBytes = 1000;
  engine::WebServer::SetSettings(settings);
  LoopbackServer big;
  const std::string bytes(5000, 'z');
  big.Routes().Get("/sized", [&](const httplib::Request&, httplib::Response& res) { res.set_content(bytes, "text/plain"); });
  big.Routes().Get("/claims", [](const httplib::Request&, httplib::Response& res) {
    // Claims two gigabytes and sends a little at a time.
    res.set_content_provider(size_t(2000000000), "application/octet-stream",
                             [](size_t, size_t, httplib::DataSink& sink) {
                               static const std::string piece(400, 'c');
                               return sink.write(piece.data(), piece.size());
                             });
  });
  big.Routes().Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
    // Chunked answers carry no total length, so only counting can catch this one: the third
    // 400-byte piece brings it to 1200, past 1000. The provider never signals an end, so the
    // client has to break off.
    res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
      static const std::string piece(400, 'k');
      return sink.write(piece.data(), piece.size());
    });
  });
  // Exactly 1000 bytes, which shows that the limit itself is still allowed.
  big.Routes().Get("/fits", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(1000, 'f'), "text/plain"); });
  big.Start();
  for (const char* path : {"/sized", "/claims", "/chunked"}) {
    SCOPED_TRACE(path);
    auto r = Sent(engine::WebRequest::Get(big.Url(path)));
    ASSERT_TRUE(Finish(r));
    EXPECT_TRUE(r->IsConnectionError());
    EXPECT_NE(r->Error().find("larger than 1000 bytes"), std::string::npos) << r->Error();
    EXPECT_EQ(r->Body(), "");
  }
  auto fits = Sent(engine::WebRequest::Get(big.Url("/fits")));
  ASSERT_TRUE(Finish(fits));
  EXPECT_EQ(fits->Error(), "");
  EXPECT_EQ(fits->Body().size(), 1000u);
}

// A sink takes a successful body piece by piece, in order, over the frames it arrives in,
// and Body() stays empty; an error page is kept as the body and never reaches the sink; a
// sink that refuses ends the request as a connection error; a local file goes there too.
TEST_F(Requests, BodySinkTakesSuccessfulBodiesAsTheyArrive) {
  engine::WebSettings settings = engine::WebServer::Settings();
  // At 64 KiB a frame, the 1 MiB body needs about 16 frames. The check further down asks for only
  // 4, which leaves room for variation.
  settings.frameBytes = 64 * 1024;
  engine::WebServer::SetSettings(settings);
  std::string big(1 << 20, '\0');
  // Each byte depends on its position, for example 7 gives 917 + 1 = 918, stored as 150. Lost,
  // repeated or swapped pieces therefore spoil the comparison, which a constant fill would hide.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 + i / 7);
  // Declared after the body its handler refers to, so the server stops before that string is
  // destroyed.
  LoopbackServer bulk;
  bulk.Routes().Get("/big", [&](const httplib::Request&, httplib::Response& res) { res.set_content(big, "application/octet-stream"); });
  bulk.Start();

  struct Taken {
    std::string bytes;
    std::set<int64_t> frames;  // frames in which pieces arrived
    int pieces = 0;
  };
  // Builds a sink that records into the given Taken, held by reference, so that object must
  // outlive the request. The sink accepts while the total is at most refuseAfter; the piece that
  // crosses the line is still recorded before the refusal. The default limit never refuses.
  auto sinkInto = [this](Taken& taken, size_t refuseAfter = SIZE_MAX) {
    return [this, &taken, refuseAfter](std::string_view piece) {
      taken.bytes += piece;
      taken.frames.insert(engine::Time::FrameCount());
      ++taken.pieces;
      return taken.bytes.size() <= refuseAfter;
    };
  };

  Taken whole;
  auto r = engine::WebRequest::Get(bulk.Url("/big"));
  r->SetBodySink(sinkInto(whole));
  ASSERT_TRUE(Finish(Sent(r)));
  EXPECT_EQ(r->Error(), "");
  EXPECT_EQ(r->StatusCode(), 200);
  // Compared inside EXPECT_TRUE so that a failure prints the size and not a megabyte of binary.
  EXPECT_TRUE(whole.bytes == big) << whole.bytes.size() << " bytes";
  EXPECT_EQ(r->Body(), "");
  EXPECT_GE(whole.frames.size(), 4u) << "the per-frame bound spreads the body over frames";

  Taken page;
  auto missing = engine::WebRequest::Get(server.Url("/missing"));
  missing->SetBodySink(sinkInto(page));
  ASSERT_TRUE(Finish(Sent(missing)));
  EXPECT_EQ(missing->Error(), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(missing->Body(), "not here");
  EXPECT_EQ(page.pieces, 0);

  Taken refused;
  auto stopped = engine::WebRequest::Get(bulk.Url("/big"));
  // Refuses with the piece that takes the total past 102400 bytes, about a tenth of the body, so
  // the transfer must stop well before its end.
  stopped->SetBodySink(sinkInto(refused, 100 * 1024));
  ASSERT_TRUE(Finish(Sent(stopped)));
  EXPECT_TRUE(stopped->IsConnectionError());
  EXPECT_NE(stopped->Error().find("refused"), std::string::npos) << stopped->Error();
  EXPECT_LT(refused.bytes.size(), big.size());

  const std::filesystem::path file = h.DataDir() / "local.bin";
  std::ofstream(file, std::ios::binary) << big;
  Taken local;
  auto read = engine::WebRequest::Get("file://" + file.string());
  read->SetBodySink(sinkInto(local));
  ASSERT_TRUE(Finish(Sent(read)));
  EXPECT_EQ(read->Error(), "");
  // Only the content is checked for a file, not how many frames or pieces it took.
  EXPECT_TRUE(local.bytes == big);
  EXPECT_EQ(read->Body(), "");
}

TEST(WebWithoutServer, SendFailsAtOnceAsConnectionError) {
  Harness h;
  auto r = engine::WebRequest::Get("http://127.0.0.1:1/");
  // Send() returns true even though no web server was added to the harness: the request is
  // accepted and then fails. No frame is pumped, so it must be complete by the time Send()
  // returns, and callers learn of it the same way as of a refused connection.
  EXPECT_TRUE(r->Send());
  EXPECT_TRUE(r->IsDone());
  EXPECT_TRUE(r->IsConnectionError());
}

}  // namespace
}  // namespace quillo::test
