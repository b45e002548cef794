// The whole game, headless, as a player meets it: start-up, the lobby, a level, a throw and
// its end, with the real scene, content, panels and physics.
#include "run_fixture.h"

namespace quillo::test {
namespace {

class GameRun : public GameRunTest {
 protected:
  void EnterFirstLevel() {
    ReachLobby();
    Begin();
  }
};

TEST_F(GameRun, FreshInstallIsSeededAndTheLoadingPanelOpensTheLobby) {
  h.Frames(1);
  auto& store = engine::SettingsStore::Get();
  EXPECT_EQ(store.GetInt("MyBest"), 1);
  EXPECT_EQ(store.GetString("SkinLockState"), "100000000");
  EXPECT_EQ(store.GetInt("SelectID"), 1);
  EXPECT_EQ(store.GetInt("TogMusic"), 1);
  EXPECT_TRUE(Open("PanelLoading"));
  EXPECT_FALSE(Open("PanelEnter"));
  h.Seconds(2.2f);
  EXPECT_FALSE(Open("PanelLoading"));
  EXPECT_TRUE(Open("PanelEnter"));
  EXPECT_EQ(h.Count(engine::LogLevel::Error), 0) << h.Logs().back().message;
}

TEST_F(GameRun, FirstOneSecondTickComesOneSecondAfterStartUp) {
  h.Frames(1);  // start-up runs on the first frame
  struct Counter {
    int ticks = 0;
    void Tick() { ++ticks; }
  } counter;
  MainManager::Instance().RegisterOneSecond(engine::Handler<>(&counter, &Counter::Tick));
  h.Frames(58);
  EXPECT_EQ(counter.ticks, 0);
  h.Frames(2);
  EXPECT_EQ(counter.ticks, 1);
  MainManager::Instance().UnregisterOneSecond(engine::Handler<>(&counter, &Counter::Tick));
}

TEST_F(GameRun, BeginBuildsTheCurrentLevelWithItsGuidance) {
  EnterFirstLevel();
  EXPECT_NE(h.Scene().Find("GameGear/Map1(Clone)"), nullptr);
  EXPECT_TRUE(Open("PanelGuidance"));  // levels 0..2 teach the pull
  MainManager::Instance().SetLevel(3);
  h.Frames(1);
  EXPECT_FALSE(Open("PanelGuidance"));
  EXPECT_NE(h.Scene().Find("GameGear/Map4(Clone)"), nullptr);
  EXPECT_EQ(h.Scene().Find("GameGear/Map1(Clone)"), nullptr);
}

TEST_F(GameRun, AThrowThatLeavesTheViewEndsTheLevelByItsStars) {
  EnterFirstLevel();
  engine::Vec3 rest = Saw().m_vecInitPos;
  engine::Vec2 at = h.ScreenOf(rest) + engine::Vec2(0, 300);  // empty sky above the saw
  // Dragging down pulls the saw down: it flies up, falls back and leaves through the bottom.
  host->calls.clear();
  h.Pull(at, at + engine::Vec2(0, -100));
  EXPECT_EQ(Saw().m_curState, proQuillo::SawToothState::Moving);
  for (int i = 0; i < 600 && !Open("PanelSuccess") && !Open("PanelFaild"); ++i) h.Frames(1);
  EXPECT_TRUE(Open("PanelSuccess") || Open("PanelFaild"));
  EXPECT_EQ(Saw().m_curState, proQuillo::SawToothState::Stop);
  EXPECT_EQ(host->Count("OpenAdInters"), 1);  // asked for when the saw left the view
  proQuillo::StarLevel stars = MainManager::Instance().BH->GetCurStarLevel();
  EXPECT_EQ(Open("PanelSuccess"), stars == proQuillo::StarLevel::One || stars == proQuillo::StarLevel::Two);
}

}  // namespace
}  // namespace quillo::test
