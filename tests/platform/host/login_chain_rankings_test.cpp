// The host's login chain all the way to a real rankings server: the account id the host
// gives becomes the player's source id on quillo-rankd.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "engine/core/settings_store.h"
#include "engine/web/web.h"
#include "jni_host_fixture.h"
#include "network/network.h"
#include "platform/host/tuvo_user_manager.h"
#include "tools/rankd/rankd_process.h"

namespace {

using AndroidInvoke::TuvoGame;
using Network::RankingsSingleton;

// Runs the bridge fixture with the two services the rankings login needs on top: a settings store
// in the harness data directory and a web server driven by the engine's frames. The rankings
// singleton outlives a test, so it is reset on the way in and on the way out.
class LoginChainRankings : public quillo::test::JniHostTest {
 protected:
  void SetUp() override {
    JniHostTest::SetUp();
    ASSERT_TRUE(engine::SettingsStore::Get().Open((h.DataDir() / "settings.db").string()));
    h.Engine().AddServer<engine::WebServer>();
    RankingsSingleton::Instance().Reset();
    // The coordinator may not exist yet, hence the null check. If it does, it is overwritten in
    // place so that ids from an earlier login cannot satisfy this test.
    if (TuvoGame::GetUserManger()) *TuvoGame::GetUserManger() = AndroidInvoke::TuvoUserManager();
  }
  void TearDown() override {
    // The rankings state is reset while the settings store is still open, and the bridge is
    // detached last.
    RankingsSingleton::Instance().Reset();
    engine::SettingsStore::Get().Close();
    JniHostTest::TearDown();
  }
};

TEST_F(LoginChainRankings, TheHostsAccountIdLogsInToTheRankingsServer) {
  rankd::RankdProcess server({"--data", (h.DataDir() / "rankd").string()});
  ASSERT_TRUE(server.Running()) << server.Error();
  h.Scene().CreateObject("Net")->AddComponent<Network::NetMono>();
  RankingsSingleton& rankings = RankingsSingleton::Instance();
  rankings.SetPath(server.Url());
  ASSERT_TRUE(rankings.source_id && rankings.source_id->starts_with("Tuvoz"));  // the alias until the host speaks

  TuvoGame::BeginLogin();
  ASSERT_EQ(Waiting("doLogin"), 1);
  AnswerSuccess("doLogin", "{}");
  h.Frames(1);
  // The ssoid and the uid differ on purpose: the check below passes only if the uid became the
  // source id.
  AnswerSuccess("doGetTokenAndSsoid", R"({"ssoid":"ssoid-9","uid":"host-uid-9"})");
  // The server's reply takes an unknown number of frames, so the test runs frames until a positive
  // user id appears.
  ASSERT_TRUE(h.FramesUntil([&] { return rankings.GetUserID() > 0; }));
  EXPECT_EQ(rankings.source_id, "host-uid-9");

  // The server knows that player by the host's account id.
  httplib::Client c("127.0.0.1", server.Port());
  // Logging in again with the same source id must find the player the chain created: the same user
  // id, with is_new false.
  auto again = c.Post("/users/login_by_source_id_0", R"({"source":"android","source_id":"host-uid-9","game":"hnoet"})",
                      "application/json");
  ASSERT_TRUE(again);
  auto answer = nlohmann::json::parse(again->body);
  EXPECT_EQ(answer["data"]["user_id"], rankings.GetUserID());
  EXPECT_FALSE(answer["data"]["is_new"].get<bool>());
  EXPECT_EQ(rankings.user_name, answer["data"]["user_name"].get<std::string>());
}

}  // namespace
