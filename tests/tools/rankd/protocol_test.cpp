// quillo-rankd's rankings endpoints on both stores: players, rank lists and the tie rule,
// and the input checks.
#include "rankd_fixture.h"

namespace quillo::test {
namespace {

using nlohmann::json;

// Adds nothing to the fixture; the suite needs its own type to be instantiated for both stores.
class RankdProtocol : public RankdTest {};

TEST_P(RankdProtocol, OneSourceIdIsOnePlayerAcrossLoginsAndRestarts) {
  // Uses Post and not Login because the test needs is_new and user_name, which Login drops.
  auto first = Post("/users/login_by_source_id_0", json{{"source", "android"}, {"source_id", "Tuvoz10kk98bd55alki10soie77las42sf"}, {"game", "hnoet"}});
  ASSERT_EQ(first["code"], 0);
  EXPECT_TRUE(first["data"]["is_new"].get<bool>());
  const int64_t id = first["data"]["user_id"];
  EXPECT_EQ(first["data"]["user_name"], "Player" + std::to_string(id));
  EXPECT_NE(Login("someone else"), id);

  StartServer();  // the store outlives the process
  auto again = Post("/users/login_by_source_id_0", json{{"source", "android"}, {"source_id", "Tuvoz10kk98bd55alki10soie77las42sf"}, {"game", "hnoet"}});
  EXPECT_EQ(again["data"]["user_id"], id);
  EXPECT_FALSE(again["data"]["is_new"].get<bool>());
}

TEST_P(RankdProtocol, ListsOrderByScoreThenFirstToReachItAndEqualScoresShareARank) {
  // The idle player logs in but sends no score until the end, to cover a player who is on no
  // board.
  const int64_t a = Login("a"), b = Login("b"), c = Login("c"), d = Login("d"), idle = Login("idle");
  Score(a, 50);
  Score(b, 80);
  Score(c, 80);  // reaches 80 after b
  Score(d, 20);
  // Score expects code 0, so a lower score is accepted as a request and just doesn't replace the
  // best.
  Score(a, 30);  // lower than a's best: kept at 50
  Score(d, 5, 1);  // another rank type is another board

  auto list = Ranks(c);
  ASSERT_EQ(list["code"], 0) << list.dump();
  std::vector<std::pair<int64_t, int64_t>> order;  // (user, rank)
  for (const json& e : list["data"]["all_rank"]) order.emplace_back(e["user_id"], e["rank"]);
  // The two players at 80 share rank 1 and use up two places, so the next one, at 50, has rank 3
  // and not 2.
  EXPECT_EQ(order, (std::vector<std::pair<int64_t, int64_t>>{{b, 1}, {c, 1}, {a, 3}, {d, 4}}));
  EXPECT_EQ(list["data"]["my_rank"]["rank"], 1);
  EXPECT_EQ(list["data"]["my_rank"]["rank_score"], 80);

  // A later window starts with the right rank, even inside a group of equal scores.
  auto window = Ranks(d, 0, 1, 2);
  // Positions count from 0 and both ends are included: 1 to 2 in the order b, c, a, d is c and a.
  // The asking player's own rank comes along even though it lies outside the window.
  ASSERT_EQ(window["data"]["all_rank"].size(), 2u);
  EXPECT_EQ(window["data"]["all_rank"][0]["user_id"], c);
  EXPECT_EQ(window["data"]["all_rank"][0]["rank"], 1);
  EXPECT_EQ(window["data"]["all_rank"][1]["rank"], 3);
  EXPECT_EQ(window["data"]["my_rank"]["rank"], 4);

  // No score yet: listed as rank 0 with the player's own name.
  auto mine = Ranks(idle)["data"]["my_rank"];
  EXPECT_EQ(mine["rank"], 0);
  EXPECT_EQ(mine["user_id"], idle);
  // Only d has a score of type 1, so the board has one entry whoever asks.
  EXPECT_EQ(Ranks(a, 1)["data"]["all_rank"].size(), 1u);

  // Scores far apart land in different count buckets; ranks still add up.
  Score(idle, 5'000'000);
  Score(a, 1'100'000);
  // The board is now 5,000,000, then 1,100,000, then the two at 80. Two players are ahead of b,
  // which makes its rank 3.
  EXPECT_EQ(Ranks(b)["data"]["my_rank"]["rank"], 3);
  EXPECT_EQ(Ranks(a)["data"]["my_rank"]["rank"], 2);
}

TEST_P(RankdProtocol, NamesAreStoredAsUtf8AndShownInLists) {
  const int64_t id = Login("名字");
  // Mixes characters of two, three and four UTF-8 bytes; the emoji also needs two 16-bit units.
  const std::string name = "小明😀é";
  auto a = Post("/users/improve_user_baseI_info_0",
                json{{"user_id", id}, {"user_name", name}, {"user_phone", nullptr}, {"user_image", "4"}, {"user_sex", 0}});
  ASSERT_EQ(a["code"], 0) << a.dump();
  Score(id, 9);
  auto me = Ranks(id)["data"]["my_rank"];
  EXPECT_EQ(me["user_name"], name);
  EXPECT_EQ(me["user_image"], "4");
  // Logging in again must return the chosen name and not reset it to the default one.
  EXPECT_EQ(Post("/users/login_by_source_id_0", json{{"source", "android"}, {"source_id", "名字"}, {"game", "hnoet"}})["data"]["user_name"], name);
}

TEST_P(RankdProtocol, EveryInputIsCheckedWithACodeAndAMessage) {
  const int64_t id = Login("checker");
  const std::string uid = std::to_string(id);
  // Bodies are raw text because some are deliberately not JSON or not UTF-8 (0xC3 must be followed
  // by a continuation byte, and 0x28 is none). Code 1 is a body that is no JSON object, 2 a
  // missing field or wrong type, 3 a value out of range, 4 an unknown user, 11 an unknown path. So
  // a score of 1.5 gives 2, while 4294967296, which would become 0 if cut to 32 bits, gives 3.
  struct Case {
    const char* path;
    std::string body;
    int code;
    const char* msgHas;
  } cases[] = {
      {"/rank/hnoet", "not json", 1, "JSON object"},
      {"/rank/hnoet", "[1,2]", 1, "JSON object"},
      {"/users/login_by_source_id_0", "{\"source\":\"android\",\"source_id\":\"\xC3\x28\",\"game\":\"hnoet\"}", 1, "UTF-8"},
      {"/rank/hnoet", R"({"user_id":")" + uid + R"(","start_num":0,"end_num":9,"rank_type":0})", 2, "user_id"},
      {"/rank/hnoet", R"({"user_id":)" + uid + R"(,"start_num":0,"end_num":9})", 2, "rank_type"},
      {"/rank/hnoet", R"({"user_id":)" + uid + R"(,"start_num":0,"end_num":900,"rank_type":0})", 3, "end_num"},
      {"/rank/hnoet", R"({"user_id":)" + uid + R"(,"start_num":5,"end_num":4,"rank_type":0})", 3, "end_num"},
      {"/rank/hnoet", R"({"user_id":)" + uid + R"(,"start_num":0,"end_num":9,"rank_type":99})", 3, "rank_type"},
      {"/rank/hnoet", R"({"user_id":999999,"start_num":0,"end_num":9,"rank_type":0})", 4, "no such user"},
      {"/upload_game_score/hnoet", R"({"user_id":)" + uid + R"(,"rank_type":0,"score":-1})", 3, "score"},
      {"/upload_game_score/hnoet", R"({"user_id":)" + uid + R"(,"rank_type":0,"score":4294967296})", 3, "score"},
      {"/upload_game_score/hnoet", R"({"user_id":)" + uid + R"(,"rank_type":0,"score":1.5})", 2, "score"},
      {"/users/login_by_source_id_0", R"({"source":"android","source_id":"","game":"hnoet"})", 3, "source_id"},
      {"/users/login_by_source_id_0", R"({"source":"android","source_id":"x","game":"other"})", 3, "game"},
      {"/users/login_by_source_id_0", R"({"source":"android","source_id":"a\u0007b","game":"hnoet"})", 3, "control"},
      {"/users/improve_user_baseI_info_0",
       R"({"user_id":)" + uid + R"(,"user_name":")" + std::string(33, 'n') + R"(","user_image":"1","user_sex":0})", 3, "user_name"},
      {"/users/improve_user_baseI_info_0", R"({"user_id":)" + uid + R"(,"user_name":"ok","user_image":"../x","user_sex":0})", 3, "user_image"},
      {"/users/improve_user_baseI_info_0", R"({"user_id":)" + uid + R"(,"user_name":"ok","user_image":"1","user_sex":7})", 3, "user_sex"},
      {"/nowhere", "{}", 11, "unknown path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.body);
    // The string overload sends the body unchanged; going through json would turn it into a quoted
    // string.
    auto a = Post(c.path, c.body);
    // Stops here if the answer is no object, since indexing another kind of JSON value by key
    // would throw.
    ASSERT_TRUE(a.is_object());
    EXPECT_EQ(a["code"], c.code) << a.dump();
    EXPECT_NE(a["msg"].get<std::string>().find(c.msgHas), std::string::npos) << a.dump();
  }
  // 32 characters is the longest name, counted as the game counts (16-bit units).
  auto ok = Post("/users/improve_user_baseI_info_0",
                 json{{"user_id", id}, {"user_name", std::string(30, 'n') + "😀"}, {"user_image", "1"}, {"user_sex", 0}});
  // 30 letters and one emoji of two units make exactly 32. Counted in bytes the name would be 34
  // and refused.
  EXPECT_EQ(ok["code"], 0) << ok.dump();
  auto big = Post("/rank/hnoet", std::string(64 * 1024, ' '));
  // An oversized body is refused by HTTP status, so the check reads lastStatus_ and not a code.
  EXPECT_EQ(lastStatus_, 413);
}

TEST_P(RankdProtocol, AServerStoppedRightAfterItSaysItListensExitsCleanly) {
  // The stop can come before the server's listen loop has begun; it must not be lost.
  for (int i = 0; i < 10; ++i) {
    auto server = std::make_unique<rankd::RankdProcess>(StoreFlags());
    ASSERT_TRUE(server->Running()) << server->Error();
    EXPECT_EQ(server->Stop(), 0) << "round " << i;
  }
}

QUILLO_BOTH_STORES(RankdProtocol);

}  // namespace
}  // namespace quillo::test
