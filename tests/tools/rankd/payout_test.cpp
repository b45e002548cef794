// quillo-rankd's bonus endpoints on both stores: the server checks the signature with its
// own copy of the phrase, keeps payouts within the balance and accepts a request once.
#include "engine/assets/md5.h"
#include "rankd_fixture.h"

namespace quillo::test {
namespace {

using nlohmann::json;

// Talks to the endpoints directly and not through the game's client, so that a test can send
// signatures the client would not make.
class RankdPayout : public RankdTest {
 protected:
  // The MD5 covers the decimal amount, the decimal user id and the phrase, in that order with no
  // separators. For amount 100 and user 7 the text starts with "1007".
  static std::string Sign(int64_t user, int64_t amount, const std::string& phrase = kSigningPhrase) {
    return engine::Md5Hex(std::to_string(amount) + std::to_string(user) + phrase);
  }
  json Take(int64_t user, int64_t amount, bool open, const std::string& sign) {
    return Post("/api/wechat/take_bonus", json{{"user_id", user}, {"amount", amount}, {"sign", sign}, {"is_open", open}});
  }
  int64_t Balance(int64_t user) {
    auto p = Get("/login/get_wx_login_user_msg?user_id=" + std::to_string(user));
    EXPECT_EQ(p["code"], 0) << p.dump();
    return p["data"]["total_amount"];
  }
  // Runs the tool on the store the live server is using. It returns void because ASSERT macros
  // need that.
  void Credit(int64_t user, int64_t amount) {
    std::string out;
    ASSERT_EQ(RunTool({"--credit", std::to_string(user), std::to_string(amount)}, out), 0) << out;
  }
};

TEST_P(RankdPayout, OnlyASignedRequestWithinTheBalanceIsPaidAndOnlyOnce) {
  const int64_t id = Login("payee");
  Credit(id, 300);
  EXPECT_EQ(Balance(id), 300);

  // The cases share one account and run in order, so each balance builds on the one before: 300
  // through the refusals, 200 after the payout of 100, 50 after the payout of 150.
  struct Case {
    const char* what;
    int64_t amount;
    std::string sign;
    int code;
    int64_t balanceAfter;
  } cases[] = {
      {"another phrase", 100, Sign(id, 100, "a guessed phrase"), 5, 300},
      {"signed for another amount", 200, Sign(id, 100), 5, 300},
      {"upper-case digits are another text", 100, [&] {
         std::string s = Sign(id, 100);
         // toupper is undefined for negative values, hence the cast through unsigned char.
         for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
         return s;
       }(), 5, 300},
      {"above the balance", 400, Sign(id, 400), 6, 300},
      {"above the largest payout", 600, Sign(id, 600), 12, 300},
      {"good", 100, Sign(id, 100), 0, 200},
      {"the same request again", 100, Sign(id, 100), 7, 200},
      {"another amount", 150, Sign(id, 150), 0, 50},
  };
  // The codes also fix the order of checks. 600 exceeds both the balance and the largest payout
  // but gets 12, not 6. The repeated 100 would still fit into 200, so its 7 comes from the used
  // signature alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto a = Take(id, c.amount, true, c.sign);
    EXPECT_EQ(a["code"], c.code) << a.dump();
    EXPECT_EQ(Balance(id), c.balanceAfter);
  }
  // A signature of the wrong form is bad input (3), unlike a well-formed one that doesn't match
  // (5).
  EXPECT_EQ(Take(id, 100, true, "short")["code"], 3);
  // Correctly signed, so only the unknown user is left to refuse.
  EXPECT_EQ(Take(987654, 100, true, Sign(987654, 100))["code"], 4);
}

TEST_P(RankdPayout, AnUnopenedPayoutIsPendingUntilCancelled) {
  const int64_t id = Login("pending");
  Credit(id, 500);
  EXPECT_EQ(Take(id, 120, false, Sign(id, 120))["code"], 0);
  // A pending payout is deducted at once, 500 - 120 = 380, and cancelling puts it back.
  EXPECT_EQ(Balance(id), 380);
  auto cancelled = Get("/api/wechat/take_bonus/delete?userId=" + std::to_string(id));
  EXPECT_EQ(cancelled["code"], 0) << cancelled.dump();
  EXPECT_EQ(cancelled["data"]["total_amount"], 500);
  // With nothing pending any more, a second cancel gets its own code and must not credit the
  // amount again.
  EXPECT_EQ(Get("/api/wechat/take_bonus/delete?userId=" + std::to_string(id))["code"], 8);
  EXPECT_EQ(Get("/api/wechat/take_bonus/delete?userId=x1")["code"], 3);
  // A cancelled request stays spent: sending it again is still a replay.
  EXPECT_EQ(Take(id, 120, false, Sign(id, 120))["code"], 7);
}

TEST_P(RankdPayout, WithoutAPhraseTheServerPaysNothing) {
  // An empty list leaves out the key file flag, where the default argument would pass it. The
  // store stays the same.
  StartServer({});
  const int64_t id = Login("nophrase");
  Credit(id, 100);
  // The signature is right for the fixture's phrase, so the refusal comes from the server having
  // none.
  EXPECT_EQ(Take(id, 50, true, Sign(id, 50))["code"], 9);
  EXPECT_EQ(Balance(id), 100);
}

QUILLO_BOTH_STORES(RankdPayout);

}  // namespace
}  // namespace quillo::test
