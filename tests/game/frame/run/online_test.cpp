// The rankings on the real game scene: the lobby's rankings panel with no server, with one
// that refuses, and with a real quillo-rankd that a win has reached.
#include <httplib.h>

#include "engine/ui/ui.h"
#include "game/ui/panel_rank.h"
#include "network/network.h"
#include "run_fixture.h"
#include "tools/rankd/rankd_process.h"
#include "engine/web/loopback_server.h"

namespace quillo::test {
namespace {

using Network::RankingsSingleton;
using proQuillo::PanelRank;

class Online : public GameRunTest {
 protected:
  // The scene's NetMono has registered itself by now; what a test sets goes with it.
  ~Online() override { RankingsSingleton::Instance().Reset(); }

  // What online.json or --rankings-server give a start.
  void UseServer(const std::string& url) { RankingsSingleton::Instance().SetPath(url); }
  std::string Text(const std::string& widget) {
    engine::SceneObject* o = h.Scene().Find(Path("PanelRank", "Board/" + widget));
    engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : "<none>";
  }
  int RowsShown() {
    int n = 0;
    for (int i = 0; i < PanelRank::kRows; ++i) n += h.Scene().Find(Path("PanelRank", "Board/List/Row" + std::to_string(i))) ? 1 : 0;
    return n;
  }
  void OpenRankings() {
    ASSERT_TRUE(h.Tap(Path("PanelEnter", "BtnRank")));
    ASSERT_TRUE(Open("PanelRank"));
  }
  void CloseRankings() {
    ASSERT_TRUE(h.Tap(Path("PanelRank", "Board/BtnClose")));
    EXPECT_FALSE(Open("PanelRank"));
    EXPECT_TRUE(Open("PanelEnter"));
  }
};

TEST_F(Online, WithoutAServerTheRankingsSayOfflineAndTheGameGoesOn) {
  ReachLobby();
  OpenRankings();
  EXPECT_EQ(Text("TxtState"), PanelRank::kOffline);
  EXPECT_EQ(Text("Mine/Text"), PanelRank::kMineOffline);
  EXPECT_EQ(RowsShown(), 0);
  CloseRankings();

  // A server is set but nothing answers there: loading, then offline.
  UseServer("http://127.0.0.1:" + std::to_string(ClosedPort()));
  OpenRankings();
  EXPECT_TRUE(h.FramesUntil([&] { return Text("TxtState") == PanelRank::kOffline; }));
  EXPECT_EQ(RowsShown(), 0);
  CloseRankings();
  Begin();
}

TEST_F(Online, AWinSendsTheHighestLevelAndTheRankingsShowThePlayersPlace) {
  rankd::RankdProcess server({"--data", (h.DataDir() / "rankd").string()});
  ASSERT_TRUE(server.Running()) << server.Error();
  {  // someone who got further
    httplib::Client c("127.0.0.1", server.Port());
    auto login = c.Post("/users/login_by_source_id_0", R"({"source":"android","source_id":"rival","game":"hnoet"})",
                        "application/json");
    ASSERT_TRUE(login);
    const int64_t rival = nlohmann::json::parse(login->body)["data"]["user_id"];
    c.Post("/users/improve_user_baseI_info_0",
           R"({"user_id":)" + std::to_string(rival) + R"(,"user_name":"对手","user_image":"0","user_sex":0})",
           "application/json");
    c.Post("/upload_game_score/hnoet", R"({"user_id":)" + std::to_string(rival) + R"(,"rank_type":0,"score":5})",
           "application/json");
  }
  UseServer(server.Url());
  ReachLobby();
  Begin();
  Throw({-0.12f, -0.48f});  // Map1's checked throw: three stars
  FramesUntil([&] { return Open("PanelSuccess"); }, 6);
  ASSERT_TRUE(Open("PanelSuccess"));
  ASSERT_TRUE(h.FramesUntil([&] { return h.Logged("__SubmitScoreCallBackHandle,Code0"); }));

  h.Seconds(3.1f);  // the go button comes after three seconds
  ASSERT_TRUE(h.Tap(Path("PanelSuccess", "BtnGo")));
  ASSERT_TRUE(h.Tap(Path("PanelMain", "Head/BtnReturn")));
  ASSERT_TRUE(Open("PanelEnter"));
  OpenRankings();
  ASSERT_TRUE(h.FramesUntil([&] { return RowsShown() == 2; }));
  EXPECT_EQ(Text("List/Row0/Name"), "对手");
  EXPECT_EQ(Text("List/Row0/Score"), "第5关");
  const std::string me = *RankingsSingleton::Instance().user_name;
  EXPECT_EQ(Text("List/Row1/Name"), me);
  EXPECT_EQ(Text("List/Row1/Score"), "第1关");
  EXPECT_EQ(Text("Mine/Text"), "我：" + me + "  第2名  第1关");
  EXPECT_EQ(Text("TxtState"), "");
  CloseRankings();
}

}  // namespace
}  // namespace quillo::test
