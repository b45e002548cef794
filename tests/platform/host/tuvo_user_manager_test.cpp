// The host login chain over the real JVM host: answers in both orders from Java threads,
// a failure at each step, answers without a record or with broken JSON, and the two steps
// the game's flow does not take.
#include "platform/host/tuvo_user_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "jni_host_fixture.h"
#include "network/rankings_singleton.h"

namespace AndroidInvoke {
// The chain's private steps, for the two the game's flow never takes.
struct TuvoUserManagerSteps {
  // This step asks the host through the same doGetTokenAndSsoid method as the ids step but reads a
  // fuller record from the answer.
  static void GetToken(TuvoUserManager& m) { m.GetToken(); }
  static void LoginByDeviceUserId(TuvoUserManager& m) { m.LoginByDeviceUserId(); }
};
}  // namespace AndroidInvoke

namespace {

using AndroidInvoke::TuvoGame;
using AndroidInvoke::TuvoUserManager;
using engine::LogLevel;

// The two ids differ so that a mix-up between ssoid and uid is visible.
constexpr const char* kIds = R"({"ssoid":"ssoid-7","uid":"uid-7"})";
constexpr const char* kProfile = R"({"ssoid":"ssoid-7","userName":"Host Name","email":"p@example.org","mobile":"123"})";

// Drives the login chain by hand: the host holds each request until a test answers it from a Java
// thread, and a frame then carries the answer to the main thread. The coordinator and the rankings
// singleton outlive a test, so both are brought back to a fresh state.
class LoginChainTest : public quillo::test::JniHostTest {
 protected:
  void SetUp() override {
    JniHostTest::SetUp();
    Network::RankingsSingleton::Instance().Reset();
    // Differs from the "Host Name" in kProfile, so a test can tell which source wrote userName
    // last.
    Network::RankingsSingleton::Instance().user_name = "Rank Name";
    if (TuvoGame::GetUserManger()) *TuvoGame::GetUserManger() = TuvoUserManager();
  }
  void TearDown() override {
    Network::RankingsSingleton::Instance().Reset();
    JniHostTest::TearDown();
  }
  // Usable only after BeginLogin has run, since that creates the coordinator; before that the
  // pointer may be null.
  TuvoUserManager& User() { return *TuvoGame::GetUserManger(); }

  // Begins the chain and has the host answer the login; the two follow-up requests wait.
  void LogIn() {
    TuvoGame::BeginLogin();
    ASSERT_EQ(Waiting("doLogin"), 1);
    AnswerSuccess("doLogin", "{}");
    // The follow-up requests go out only when this frame has delivered the login answer.
    h.Frames(1);
    ASSERT_EQ(Waiting("doGetTokenAndSsoid"), 1);
    ASSERT_EQ(Waiting("doGetUserInfo"), 1);
    EXPECT_EQ(h.Count(LogLevel::Log, "登录成功:"), 1);
  }
  // Counts the requests logged since the last ClearLogs, so the number adds up over several logins
  // in one test.
  int RankingsLogins() const { return h.Count(LogLevel::Log, "开始请求__NetwordLogin"); }
};

TEST_F(LoginChainTest, IdsThenProfileTheHostsUserNameWins) {
  LogIn();
  AnswerSuccess("doGetTokenAndSsoid", kIds);
  EXPECT_FALSE(User().Uid.has_value());  // the answer waits for the main thread
  h.Frames(1);
  EXPECT_EQ(User().ssoid, "ssoid-7");
  EXPECT_EQ(User().Uid, "uid-7");
  EXPECT_EQ(Network::RankingsSingleton::Instance().source_id, "uid-7");
  EXPECT_EQ(h.Count(LogLevel::Log, "__GetSsoidAndUidSuccess,ssoid:ssoid-7Uid:uid-7"), 1);
  EXPECT_EQ(RankingsLogins(), 1);
  // The ids step copies the rankings name into the user record. The profile that arrives later
  // overwrites it below.
  EXPECT_EQ(User().userName, "Rank Name");

  AnswerSuccess("doGetUserInfo", kProfile);
  h.Frames(1);
  EXPECT_EQ(User().userName, "Host Name");
  EXPECT_EQ(User().email, "p@example.org");
  EXPECT_EQ(User().mobile, "123");
  EXPECT_EQ(h.Count(LogLevel::Log, "GetUserInfoSuccess,userName:Host Name   email:p@example.org     mobile:123"), 1);
  EXPECT_EQ(TakeCalls().find("showToast"), std::string::npos);
}

// The reverse order of the test above. Both answers wait for the same frame and are handled in the
// order they came, so the ids step writes userName last, while the email from the profile stays.
TEST_F(LoginChainTest, ProfileThenIdsTheRankingsUserNameWins) {
  LogIn();
  AnswerSuccess("doGetUserInfo", kProfile);
  AnswerSuccess("doGetTokenAndSsoid", kIds);
  h.Frames(1);
  EXPECT_EQ(User().email, "p@example.org");
  EXPECT_EQ(User().Uid, "uid-7");
  EXPECT_EQ(User().userName, "Rank Name");
}

TEST_F(LoginChainTest, AFailureAtEachStepBecomesTheHostsToast) {
  struct Case {
    std::string step;
    const char* toast;
    std::string other;  // the step answered with success, if any
    int rankingsLogins;
  };
  // The ids step alone starts the rankings login. That is why the last row expects 1: its profile
  // request fails, but the ids request still succeeds.
  const Case cases[] = {
      {"doLogin", "showToast(LoginFailed)", "", 0},
      {"doGetTokenAndSsoid", "showToast(Get Token Failure:-41)", "doGetUserInfo", 0},
      {"doGetUserInfo", "showToast(Get UserInfo Failure)", "doGetTokenAndSsoid", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // Without this, the rankings count of one row would include the rows before it.
    h.ClearLogs();
    TuvoGame::BeginLogin();
    if (c.step != "doLogin") {
      AnswerSuccess("doLogin", "{}");
      h.Frames(1);
    }
    // Empties the host's record of the login requests, so that the comparison below sees the toast
    // alone.
    TakeCalls();
    AnswerFailure(c.step, -41);
    // Answering the other request as well leaves nothing waiting, which the sum at the end of the
    // row relies on.
    if (!c.other.empty()) AnswerSuccess(c.other, c.other == "doGetUserInfo" ? kProfile : kIds);
    h.Frames(1);
    EXPECT_EQ(TakeCalls(), c.toast);
    EXPECT_EQ(RankingsLogins(), c.rankingsLogins);
    EXPECT_EQ(Waiting("doGetTokenAndSsoid") + Waiting("doGetUserInfo"), 0);  // a failed login asks for nothing more
  }
}

TEST_F(LoginChainTest, AnAnswerWithoutARecordKeepsTheFieldsAndStillStartsTheRankingsLogin) {
  LogIn();
  AnswerSuccess("doGetTokenAndSsoid", R"({"ssoid":"only-ssoid"})");  // no uid
  // A JSON null parses but carries no record. It counts as success with no fields, not as an
  // error.
  AnswerSuccess("doGetUserInfo", "null");
  h.Frames(1);
  EXPECT_EQ(User().ssoid, "only-ssoid");
  EXPECT_FALSE(User().Uid.has_value());
  EXPECT_FALSE(Network::RankingsSingleton::Instance().source_id.has_value());
  EXPECT_EQ(RankingsLogins(), 1);
  // The profile gave no name, yet one is logged: the ids step ran first and had already copied it
  // from the rankings.
  EXPECT_EQ(h.Count(LogLevel::Log, "GetUserInfoSuccess,userName:Rank Name   email:     mobile:"), 1);

  // The JSON value null: nothing changes, and the rankings login still goes out.
  TuvoGame::BeginLogin();
  AnswerSuccess("doLogin", "{}");
  h.Frames(1);
  AnswerSuccess("doGetTokenAndSsoid", "null");
  h.Frames(1);
  EXPECT_EQ(User().ssoid, "only-ssoid");
  // The logs were not cleared in between, so 2 means one request for each of the two chains.
  EXPECT_EQ(RankingsLogins(), 2);
}

TEST_F(LoginChainTest, BrokenJsonFailsItsStepWithAnErrorInsteadOfGoingOnEmpty) {
  LogIn();
  // Cut off inside a string, so it is not JSON at all, whereas the next answer parses but has a
  // number where a text belongs. Both must end in the same error.
  AnswerSuccess("doGetTokenAndSsoid", R"({"ssoid": "cut off)");
  AnswerSuccess("doGetUserInfo", R"({"userName": 42})");  // JSON, but not the record's shape
  h.Frames(1);
  EXPECT_EQ(h.Count(LogLevel::Error, "TuvoUserManager GetSsoidAndUidSuccess: the answer is not a record"), 1);
  EXPECT_EQ(h.Count(LogLevel::Error, "TuvoUserManager GetUserInfoSuccess: the answer is not a record"), 1);
  EXPECT_EQ(RankingsLogins(), 0);
  EXPECT_EQ(h.Count(LogLevel::Log, "GetUserInfoSuccess,"), 0);
  EXPECT_FALSE(User().ssoid.has_value());
  // Still empty although the rankings name is set: the failed ids step stopped before copying it.
  EXPECT_FALSE(User().userName.has_value());
}

TEST_F(LoginChainTest, TheTokenStepKeepsTheTokenOutOfTheLog) {
  TuvoGame::BeginLogin();  // makes the coordinator
  // Failing the login ends the chain, so the only request waiting later is the one GetToken makes.
  AnswerFailure("doLogin", 1);
  h.Frames(1);
  h.ClearLogs();
  AndroidInvoke::TuvoUserManagerSteps::GetToken(User());
  AnswerSuccess("doGetTokenAndSsoid", R"({"token":"secret-token","ssoid":"s-1","channel":3,"adId":"ad-9"})");
  h.Frames(1);
  EXPECT_EQ(User().token, "secret-token");
  EXPECT_EQ(User().channel, 3);
  EXPECT_EQ(h.Count(LogLevel::Log, "GetTokenSuccess,   ssoid:s-1     channel:3      adId:ad-9"), 1);
  // Checked against everything logged since the clear, at whatever level, not just the success
  // line.
  EXPECT_FALSE(h.Logged("secret-token"));
}

TEST_F(LoginChainTest, WithoutTheNativeLibraryTheDeviceIdLoginStopsAndSaysSo) {
  TuvoGame::BeginLogin();
  AnswerFailure("doLogin", 1);
  h.Frames(1);
  h.ClearLogs();
  AndroidInvoke::TuvoUserManagerSteps::LoginByDeviceUserId(User());
  EXPECT_FALSE(User().GetUserIDIsSuccess());
  // The id lookup fails first, which leads to the logged notice. The toast for the player needs
  // the same library, so it fails with an error of its own, and no rankings login is sent.
  EXPECT_EQ(h.Count(LogLevel::Error, "TuvoUserManager getDeviceUserId: Unable to find method"), 1);
  EXPECT_EQ(h.Count(LogLevel::Log, "网络原因未初始化成功,可稍后再获取"), 1);
  EXPECT_EQ(h.Count(LogLevel::Error, "TuvoUserManager showToast: Unable to find method"), 1);
  EXPECT_EQ(RankingsLogins(), 0);
}

}  // namespace
