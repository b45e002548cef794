// RankingsSingleton against a scripted loopback server: the alias, refusals, and what each
// answer does to the client's fields, the log and the caller.
#include <regex>

#include "network_fixture.h"

namespace quillo::test {
namespace {

using engine::LogLevel;
using Network::RankingsSingleton;

// Drives the rankings client through login, rank lists and uploads while a loopback server plays
// back set answers. Requests finish over later frames, so the helpers pump frames until the
// callback has come, and the tests then compare its result, the client's fields, the log and the
// exact request bodies. Rank, score and profile calls need a user id, so the list and upload tests
// log in first. The client is a singleton shared by the tests and is reset around each one.
constexpr const char* kLogin = "/users/login_by_source_id_0";
constexpr const char* kRank = "/rank/hnoet";

class RankingsClient : public NetworkTest {
 protected:
  // The base set-up resets the client and creates the NetMono, so the path and the toast handler
  // are given afterwards.
  void SetUp() override {
    NetworkTest::SetUp();
    rankings().SetPath(server.Url("/"));
    rankings().SetToast([this](const std::string& t) { toasts.push_back(t); });
  }
  static RankingsSingleton& rankings() { return RankingsSingleton::Instance(); }

  // Logs in with the given answer; whether the client reported success.
  bool Login(const std::string& answer, int status = 200) {
    server.Set(kLogin, answer, status);
    // Empty until the callback comes, which keeps a reported failure apart from no answer yet.
    std::optional<bool> ok;
    rankings().BeginNetwordLogin([&](bool b) { ok = b; });
    EXPECT_TRUE(Until([&] { return ok.has_value(); }));
    return ok.value_or(false);
  }
  std::optional<Network::RankBackData> Rank(int type) {
    // A refused or failed request also calls back, with an empty result, so got alone cannot tell
    // whether the answer has come.
    bool done = false;
    std::optional<Network::RankBackData> got;
    rankings().RankRequest(type, [&](const std::optional<Network::RankBackData>& r) {
      got = r;
      done = true;
    });
    EXPECT_TRUE(Until([&] { return done; }));
    return got;
  }

  std::vector<std::string> toasts;
};

TEST_F(RankingsClient, TheAliasIsMadeOnceStoredAndReusedOnTheNextStart) {
  const std::string alias = rankings().source_id.value_or("");
  EXPECT_TRUE(std::regex_match(alias, std::regex("Tuvoz\\d\\dkk\\d\\dbd\\d\\dalki\\d\\dsoie\\d\\dlas\\d\\dsf")))
      << alias;
  EXPECT_TRUE(h.Logged("假唯一被别号:" + alias));
  EXPECT_EQ(engine::SettingsStore::Get().GetString("UnrealUid"), alias);

  // Every number is drawn from 10 to 98.
  for (const std::string& n : {alias.substr(5, 2), alias.substr(9, 2), alias.substr(13, 2), alias.substr(19, 2),
                               alias.substr(25, 2), alias.substr(30, 2)})
    EXPECT_TRUE(std::stoi(n) >= 10 && std::stoi(n) <= 98) << n;

  // A new process: the singleton starts empty, the store still holds the alias.
  ResetClients();
  // Cleared so that the last check sees only the second start, not the alias line of the first.
  h.ClearLogs();
  MakeMono();
  EXPECT_EQ(rankings().source_id, alias);
  EXPECT_FALSE(h.Logged("假唯一被别号:"));
}

TEST_F(RankingsClient, RequestsThatNeedALoginOrANameAreRefusedWithoutSending) {
  EXPECT_FALSE(Rank(1));
  EXPECT_TRUE(h.Logged("RankingsSingleton __RankRequest mono is null user_Id:0"));
  std::optional<bool> score, base, name;
  rankings().SubmitScore(10, 0, [&](bool ok) { score = ok; });
  rankings().SubmitBase(2, [&](bool ok) { base = ok; });
  // No frame has run since the calls, so a refusal reaches its callback before the method returns.
  EXPECT_EQ(score, false);
  EXPECT_EQ(base, false);
  EXPECT_TRUE(h.Logged("RankingsSingleton __SubmitScore mono is null user_Id:0"));

  ASSERT_TRUE(Login(R"({"code":0,"data":{"user_id":5,"user_name":null}})"));
  rankings().SubmitBase(2, [&](bool ok) { base = ok; });  // logged in, but no name yet
  rankings().SubmitName("", [&](bool ok) { name = ok; });
  EXPECT_EQ(base, false);
  EXPECT_EQ(name, false);
  // SubmitName with an empty name ends in the same __SubmitBase line as the nameless SubmitBase,
  // hence two.
  EXPECT_EQ(h.Count(LogLevel::Log, "RankingsSingleton __SubmitBase mono is null user_Id:5 user_name:"), 2);
  Settle();
  EXPECT_EQ(server.Count(), 1u);  // only the login went out
}

// The accepted answer comes last, so the user id must still be 0 after each refusal. Code 3
// carries user_id 99 to show that data under a non-zero code is not taken over.
TEST_F(RankingsClient, LoginAnswers) {
  engine::SettingsStore::Get().SetInt("PlayerAvatar", 3);
  rankings().SetSourceID("host-account-77");
  struct Case {
    const char* what;
    std::string answer;
    int status;
    bool ok;
    const char* logged;
  } cases[] = {
      {"code 3", R"({"code":3,"data":{"user_id":99,"user_name":"no"}})", 200, false, "Code:3"},
      {"not JSON", "<html>", 200, false, "数据无法解析"},
      {"JSON null", "null", 200, false, "数据无法解析"},
      {"status 500", "{}", 500, false, "500"},
      {"code 0", R"({"code":0,"data":{"user_id":1234,"user_name":"abc","is_new":true}})", 200, true, "看下内容,user_id:1234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.ClearLogs();
    EXPECT_EQ(Login(c.answer, c.status), c.ok);
    EXPECT_TRUE(h.Logged(c.logged));
    EXPECT_EQ(rankings().GetUserID(), c.ok ? 1234 : 0);
  }
  EXPECT_EQ(rankings().user_name, "abc");
  // No avatar is in the login answer; the 3 comes from PlayerAvatar in the settings store.
  EXPECT_EQ(rankings().GetUserImage(), "3");
  EXPECT_TRUE(h.Logged("开始请求__NetwordLogin,地址:" + server.Url(kLogin)));
  auto seen = server.Requests();
  EXPECT_EQ(seen.back().body, R"({"source":"android","source_id":"host-account-77","game":"hnoet"})");
}

TEST_F(RankingsClient, ALoginWithoutASourceIdSendsNull) {
  rankings().SetSourceID(std::nullopt);
  Login(R"({"code":1})");
  // The field stays in the body as null instead of being left out.
  EXPECT_EQ(server.Requests().back().body, R"({"source":"android","source_id":null,"game":"hnoet"})");
}

// Type 0 fills Data2 and type 1 fills Data1, while type 2 is handed to the caller without being
// kept in either.
TEST_F(RankingsClient, RankListsAreKeptPerTypeAndFailuresToastAndReachTheCaller) {
  ASSERT_TRUE(Login(R"({"code":0,"data":{"user_id":8,"user_name":"abc"}})"));
  const std::string list = R"({"code":0,"msg":"ok","data":{"all_rank":[{"rank":1,"user_id":8,"user_name":"abc",)"
                           R"("user_sex":0,"user_image":"0","rank_score":40}],"my_rank":{"rank":1,"user_id":8,)"
                           R"("user_name":"abc","user_sex":0,"user_image":"0","rank_score":40}}})";
  server.Set(kRank, list);
  auto type2 = Rank(2);
  ASSERT_TRUE(type2 && type2->data);
  EXPECT_EQ(type2->data->all_rank.at(0).rank_score, 40);
  EXPECT_FALSE(rankings().Data1());
  EXPECT_FALSE(rankings().Data2());
  EXPECT_TRUE(Rank(0));
  EXPECT_TRUE(rankings().Data2());
  EXPECT_FALSE(rankings().Data1());
  EXPECT_TRUE(Rank(1));
  EXPECT_TRUE(rankings().Data1());
  EXPECT_EQ(server.Requests().back().body, R"({"user_id":8,"start_num":0,"end_num":99,"rank_type":1})");
  EXPECT_TRUE(toasts.empty());

  // Two ways to fail: code 2 under status 200, and a good list under status 502, where the status
  // alone spoils it.
  for (auto [answer, status] : {std::pair{std::string(R"({"code":2,"msg":"no"})"), 200}, {list, 502}}) {
    toasts.clear();
    server.Set(kRank, answer, status);
    EXPECT_FALSE(Rank(0));
    EXPECT_EQ(toasts, std::vector<std::string>{"数据获取异常"});
    EXPECT_TRUE(rankings().Data2());  // the last good list stays
  }
}

TEST_F(RankingsClient, ScoreAndProfileUploadsSendTheirBodiesAndReportTheCode) {
  ASSERT_TRUE(Login(R"({"code":0,"data":{"user_id":8,"user_name":"小明"}})"));
  server.Set("/upload_game_score/hnoet", R"({"code":0,"msg":"ok","data":"ok"})");
  server.Set("/users/improve_user_baseI_info_0", R"({"code":4,"msg":"no such user","data":null})");
  std::optional<bool> score, base, name;
  rankings().SubmitScore(27, 0, [&](bool ok) { score = ok; });
  ASSERT_TRUE(Until([&] { return score.has_value(); }));
  EXPECT_TRUE(*score);
  EXPECT_EQ(server.Requests().back().body, R"({"user_id":8,"rank_type":0,"score":27})");

  rankings().SubmitBase(6, [&](bool ok) { base = ok; });
  ASSERT_TRUE(Until([&] { return base.has_value(); }));
  // Status 200 is not enough: code 4 in the body turns the result into false.
  EXPECT_FALSE(*base);
  EXPECT_TRUE(h.Logged("SubmitBaseInfoResule,Code4"));
  EXPECT_EQ(server.Requests().back().body,
            R"({"user_id":8,"user_name":"小明","user_phone":null,"user_image":"6","user_sex":0})");
  rankings().SubmitName("新名字", [&](bool ok) { name = ok; });
  ASSERT_TRUE(Until([&] { return name.has_value(); }));
  // The image is 0, not the 6 sent just before, so the refused SubmitBase left no avatar behind
  // for this upload to use.
  EXPECT_EQ(server.Requests().back().body,
            R"({"user_id":8,"user_name":"新名字","user_phone":null,"user_image":"0","user_sex":0})");
  EXPECT_EQ(rankings().user_name, "小明");  // neither upload changes the stored name
}

}  // namespace
}  // namespace quillo::test
