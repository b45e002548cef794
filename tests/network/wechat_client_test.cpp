// WeChatSingleton against a scripted loopback server: the profile it keeps, the signed
// payout, the cancel, and the phrase kept out of the log.
#include "engine/assets/md5.h"
#include "network_fixture.h"

namespace quillo::test {
namespace {

using Network::WeChatSingleton;
using Network::WeChatStruct;

// Serves both as the signing key and as the text that the log lines are searched for.
constexpr const char* kPhrase = "quiet saws pop bright balloons";

class WeChatClient : public NetworkTest {
 protected:
  void SetUp() override {
    // The base class goes first, because the server address used on the next line belongs to its
    // fixture.
    NetworkTest::SetUp();
    wechat().SetPath(server.Url());
    wechat().SetKey(kPhrase);
  }
  static WeChatSingleton& wechat() { return WeChatSingleton::Instance(); }

  // Runs one request; what its callback received (the outer optional: whether it was called).
  template <class Start>
  std::optional<std::optional<WeChatStruct>> Call(Start start) {
    // Three states are kept apart: outer unset means the callback has not run, outer set with an
    // empty inner means it reported a failure, and both set means a record came.
    std::optional<std::optional<WeChatStruct>> got;
    start([&](const std::optional<WeChatStruct>& r) { got = r; });
    EXPECT_TRUE(Until([&] { return got.has_value(); }));
    return got;
  }
  std::optional<WeChatStruct> Profile(const std::string& id) {
    // Drops the outer layer, so a test sees either a record or a failure.
    return *Call([&](auto cb) { wechat().WeChatLogin(id, cb); });
  }
};

std::string ProfileAnswer(int code, const std::string& id) {
  // user_id is written as a JSON string although the client keeps it as a number, which lets a
  // test pass an id that is not numeric.
  return R"({"code":)" + std::to_string(code) + R"(,"msg":"m","data":{"user_id":")" + id +
         R"(","nick_name":"小明","head_image":"3","share_code":"Q7","download_url":"https://dl","max_amount":500,"total_amount":250}})";
}

TEST_F(WeChatClient, ProfileAnswers) {
  const std::string path = "/login/get_wx_login_user_msg";
  server.Set(path, ProfileAnswer(0, "321"));
  auto got = Profile("a b&c");
  ASSERT_TRUE(got);
  EXPECT_EQ(wechat().user_Id, 321);
  EXPECT_EQ(wechat().nick_name, "小明");
  EXPECT_EQ(wechat().total_amount, 250);
  auto seen = server.Requests().back();
  // An unencoded & would have ended the value at "a b" and begun a second parameter named c.
  EXPECT_EQ(seen.params.find("user_id")->second, "a b&c");  // percent-encoded on the way

  // An id that is no number does not spoil the answer: the record is still delivered, and user_Id
  // becomes 0 instead of keeping 321 from the login before.
  server.Set(path, ProfileAnswer(0, "abc"));
  ASSERT_TRUE(Profile("9"));
  EXPECT_EQ(wechat().user_Id, 0);
  EXPECT_EQ(wechat().share_code, "Q7");

  server.Set(path, ProfileAnswer(2, "555"));
  got = Profile("9");
  ASSERT_TRUE(got);  // the caller still gets the record
  EXPECT_EQ(got->code, 2);
  EXPECT_TRUE(h.Logged("Code:2Msg:m"));
  // A non-zero code keeps the answer out of the stored profile, so the id is still 0 from the
  // previous step and not 555.
  EXPECT_EQ(wechat().user_Id, 0);

  server.Set(path, "{nope");
  // Text that cannot be parsed leaves no record to hand on, so the callback gets an empty result.
  EXPECT_FALSE(Profile("9"));
  EXPECT_TRUE(h.Logged("数据无法解析"));
}

TEST_F(WeChatClient, PayoutIsSignedWithThePhraseWhichNeverReachesTheLog) {
  // The well-known MD5 test value for "abc", here in upper-case hex.
  EXPECT_EQ(WeChatSingleton::UserMd5("abc"), "900150983CD24FB0D6963F7D28E17F72");
  const std::string sign = wechat().SignHandle(7, 100);
  // The signed text is the amount, the user id and the phrase with nothing between them: user 7
  // and amount 100 give "1007" and then the phrase. In the other order it would begin with "7100"
  // and the signature would differ.
  EXPECT_EQ(sign, engine::Md5Hex(std::string("1007") + kPhrase));

  server.Set("/api/wechat/take_bonus", R"({"code":0,"msg":"ok","data":null})");
  auto got = *Call([&](auto cb) { wechat().WeChatTakeBonus(7, 100, true, cb); });
  EXPECT_TRUE(got);
  // The whole body is compared as text, which fixes the field order as well as the values. The
  // signature must equal the one SignHandle gave for the same user and amount.
  EXPECT_EQ(server.Requests().back().body, R"({"user_id":7,"amount":100,"sign":")" + sign + R"(","is_open":true})");

  server.Set("/api/wechat/take_bonus", R"({"code":5,"msg":"sign: does not match","data":null})");
  // A payout with a non-zero code reaches the caller as an empty result, unlike the cancel
  // request, which hands the refused record on.
  EXPECT_FALSE(*Call([&](auto cb) { wechat().WeChatTakeBonus(7, 100, false, cb); }));
  EXPECT_TRUE(h.Logged("Code:5Msg:sign: does not match"));
  // Runs last so that it covers the lines of both the accepted and the refused payout.
  for (const LogLine& line : h.Logs()) EXPECT_EQ(line.message.find(kPhrase), std::string::npos) << line.message;
}

TEST_F(WeChatClient, CancelHandsOnTheRecordUnchecked) {
  server.Set("/api/wechat/take_bonus/delete", R"({"code":5,"msg":"none","data":null})");
  auto got = *Call([&](auto cb) { wechat().WeChatTakeBonusDelete(42, cb); });
  ASSERT_TRUE(got);
  EXPECT_EQ(got->code, 5);
  // This request names its parameter userId, while the profile request uses user_id.
  EXPECT_EQ(server.Requests().back().params.find("userId")->second, "42");
  // The refusal is visible only in the record, so a caller of the cancel has to look at the code
  // itself.
  EXPECT_FALSE(h.Logged("Code:5"));
}

TEST_F(WeChatClient, WithoutATransportNothingIsSent) {
  ResetClients();  // the singleton as before NetMono's creation
  // The unary plus turns each lambda into a plain function pointer. Three lambdas have three
  // different types, and a braced list can be looped over only when its elements share one.
  for (auto start : {+[](WeChatSingleton::Callback cb) { WeChatSingleton::Instance().WeChatLogin("1", cb); },
                     +[](WeChatSingleton::Callback cb) { WeChatSingleton::Instance().WeChatTakeBonus(1, 1, true, cb); },
                     +[](WeChatSingleton::Callback cb) { WeChatSingleton::Instance().WeChatTakeBonusDelete(1, cb); }}) {
    // The callback still runs, with an empty result, so a caller that waits for it is not left
    // hanging.
    EXPECT_FALSE(*Call(start));
  }
  EXPECT_TRUE(h.Logged("WeChatSingleton __WeChatLogin mono is null"));
  EXPECT_TRUE(h.Logged("WeChatSingleton __WeChatTakeBonus mono is null"));
  EXPECT_TRUE(h.Logged("WeChatSingleton __WeChatTakeBonusDelete mono is null"));
  EXPECT_EQ(server.Count(), 0u);
}

TEST_F(WeChatClient, WithoutASigningPhraseNoPayoutIsSent) {
  wechat().SetKey("");
  // The refusal comes back through the callback as an empty result, before the server has seen a
  // request.
  EXPECT_FALSE(*Call([&](auto cb) { wechat().WeChatTakeBonus(7, 100, true, cb); }));
  EXPECT_TRUE(h.Logged("WeChatSingleton __WeChatTakeBonus no signing phrase is set"));
  EXPECT_EQ(server.Count(), 0u);
}

}  // namespace
}  // namespace quillo::test
