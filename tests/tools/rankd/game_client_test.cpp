// The game's own clients against the real quillo-rankd, configured the way a player's copy
// is: online.json in the data folder.
#include <fstream>

#include "engine/core/settings_store.h"
#include "engine/web/web.h"
#include "harness.h"
#include "network/network.h"
#include "rankd_fixture.h"

namespace quillo::test {
namespace {

using Network::RankingsSingleton;
using Network::WeChatSingleton;

// The game's side runs inside the test, driven frame by frame by the Harness, while the server is
// a separate process. The two meet only over HTTP, so a test has to keep frames running until a
// callback arrives.
class GameClient : public RankdTest {
 protected:
  void SetUp() override {
    RankdTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function only. Without this
    // check the code would go on to use a server that was never started.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(engine::SettingsStore::Get().Open((h.DataDir() / "settings.db").string()));
    h.Engine().AddServer<engine::WebServer>();
    StartGame();
  }
  // Runs even when SetUp stopped early. The singletons outlive the fixture, so without the resets
  // the next test would begin with this one's player.
  void TearDown() override {
    RankingsSingleton::Instance().Reset();
    WeChatSingleton::Instance().Reset();
    engine::SettingsStore::Get().Close();
    RankdTest::TearDown();
  }

  // What a start of the game does: read the settings, then NetMono comes up with the scene.
  void StartGame() {
    // Dropping the singletons' state stands in for a new process: what a second start still knows
    // has to come from settings.db or the server.
    RankingsSingleton::Instance().Reset();
    WeChatSingleton::Instance().Reset();
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load reads it. The server must be running by now, because its URL goes into the file.
    std::ofstream(h.DataDir() / "online.json")
        << R"({"rankings_server": ")" << Server().Url("/") << R"(", "signing_phrase": ")" << kSigningPhrase << R"("})";
    Network::OnlineConfig::Load(h.DataDir().string()).Apply();
    h.Scene().CreateObject("Net")->AddComponent<Network::NetMono>();
  }
  bool LoginNow() {
    // An empty optional means no answer yet, which keeps a refused login (false) apart from a
    // callback that never came. Running out of frames fails the test and returns false.
    std::optional<bool> ok;
    RankingsSingleton::Instance().BeginNetwordLogin([&](bool b) { ok = b; });
    EXPECT_TRUE(h.FramesUntil([&] { return ok.has_value(); }));
    return ok.value_or(false);
  }

  Harness h;
};

TEST_P(GameClient, TheAliasLogsInScoresAndFindsItsOwnRankAcrossRestarts) {
  RankingsSingleton& r = RankingsSingleton::Instance();
  ASSERT_TRUE(LoginNow());
  const int32_t id = r.GetUserID();
  EXPECT_GT(id, 0);
  // A new player's default name comes from the id: id 7 is "Player7".
  EXPECT_EQ(r.user_name, "Player" + std::to_string(id));

  std::optional<bool> sent;
  r.SubmitScore(12, 0, [&](bool ok) { sent = ok; });
  ASSERT_TRUE(h.FramesUntil([&] { return sent.has_value(); }));
  EXPECT_TRUE(*sent);
  std::optional<Network::RankBackData> list;
  // A failed request passes nullopt, which leaves the list empty, so failure and silence both end
  // at the wait below.
  r.RankRequest(0, [&](const std::optional<Network::RankBackData>& l) { list = l; });
  ASSERT_TRUE(h.FramesUntil([&] { return list.has_value(); }));
  ASSERT_TRUE(list->data && list->data->my_rank);
  EXPECT_EQ(list->data->my_rank->user_id, id);
  EXPECT_EQ(list->data->my_rank->rank, 1);
  EXPECT_EQ(list->data->my_rank->rank_score, 12);
  EXPECT_TRUE(r.Data2());

  // Both ends restart: the stored alias finds the same player.
  StartServer();
  // Has to follow StartServer, since it writes the new process's URL into online.json.
  StartGame();
  ASSERT_TRUE(LoginNow());
  EXPECT_EQ(r.GetUserID(), id);
}

TEST_P(GameClient, APayoutSignedByTheGameIsPaidOnceAndAServerAwayIsReported) {
  ASSERT_TRUE(LoginNow());
  const int32_t id = RankingsSingleton::Instance().GetUserID();
  std::string out;
  // The tool runs as its own process on the same store while the server is up, and the server must
  // see the 300 it adds.
  ASSERT_EQ(RunTool({"--credit", std::to_string(id), "300"}, out), 0) << out;

  WeChatSingleton& w = WeChatSingleton::Instance();
  auto take = [&] {
    // The outer optional says whether the callback came, the inner one whether it brought an
    // answer. A refusal is therefore a filled outer optional holding an empty inner one.
    std::optional<std::optional<Network::WeChatStruct>> got;
    w.WeChatTakeBonus(id, 100, true, [&](const std::optional<Network::WeChatStruct>& a) { got = a; });
    EXPECT_TRUE(h.FramesUntil([&] { return got.has_value(); }));
    return got.value_or(std::nullopt);
  };
  auto paid = take();
  ASSERT_TRUE(paid && paid->data);
  // The total is what remains: 300 - 100 = 200.
  EXPECT_EQ(paid->data->total_amount, 200);
  // The same user and amount give the same signature, which the server answers with code 7. The
  // client passes that on as nullopt and leaves the code in the log.
  EXPECT_FALSE(take());  // the same request again
  EXPECT_TRUE(h.Logged("Code:7Msg:"));

  std::optional<std::optional<Network::WeChatStruct>> profile;
  w.WeChatLogin(std::to_string(id), [&](const std::optional<Network::WeChatStruct>& a) { profile = a; });
  ASSERT_TRUE(h.FramesUntil([&] { return profile.has_value(); }));
  EXPECT_EQ(w.user_Id, id);
  // Still 200, so the repeated request took nothing.
  EXPECT_EQ(w.total_amount, 200);

  // The client keeps the URL of the stopped server, and its callback must still come, with false,
  // instead of leaving the caller waiting.
  Server().Stop();
  std::optional<bool> ok;
  RankingsSingleton::Instance().BeginNetwordLogin([&](bool b) { ok = b; });
  ASSERT_TRUE(h.FramesUntil([&] { return ok.has_value(); }));
  EXPECT_FALSE(*ok);
  EXPECT_EQ(RankingsSingleton::Instance().GetUserID(), id);  // nothing changes
}

QUILLO_BOTH_STORES(GameClient);

TEST(OnlineConfig, ReadsTheDataFolderFileAndLeavesOutWhatIsWrong) {
  Harness h;
  EXPECT_TRUE(Network::OnlineConfig::Load(h.DataDir().string()).rankingsServer.empty());  // no file: offline
  std::ofstream(h.DataDir() / "online.json")
      << R"({"rankings_server": "https://rank.example.org/", "bonus_server": "ftp://x", "signing_phrase": "p q r"})";
  Network::OnlineConfig c = Network::OnlineConfig::Load(h.DataDir().string());
  // The trailing slash of the configured address is removed.
  EXPECT_EQ(c.rankingsServer, "https://rank.example.org");
  // An ftp address is dropped on its own; the valid keys beside it are kept and the log names the
  // bad one.
  EXPECT_TRUE(c.bonusServer.empty());
  EXPECT_EQ(c.signingPhrase, "p q r");
  EXPECT_TRUE(h.Logged("bonus_server"));
  // The phrase is a secret, so no log line may contain it.
  for (const LogLine& line : h.Logs()) EXPECT_EQ(line.message.find("p q r"), std::string::npos);
  // Valid JSON, but an array and not an object: the result is an empty configuration, with nothing
  // left from the earlier load.
  std::ofstream(h.DataDir() / "online.json") << "[1]";
  EXPECT_TRUE(Network::OnlineConfig::Load(h.DataDir().string()).rankingsServer.empty());
}

}  // namespace
}  // namespace quillo::test
