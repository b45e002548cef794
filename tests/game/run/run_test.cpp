// The whole game, headless, as a player meets it: start-up, the lobby, a level, a throw and
// its end, with the real scene, content, panels and physics.
#include <gtest/gtest.h>

#include "engine/core/settings_store.h"
#include "game/frame/main_manager.h"
#include "game/play/balloon_handler.h"
#include "game/play/saw_ctl_handler.h"
#include "game/play/saw_tooth.h"
#include "game/ui/ui_manager.h"
#include "game_harness.h"

namespace quillo::test {
namespace {

using proQuillo::MainManager;
using proQuillo::UIManager;

const char* kLoading = "proQuillo.PanelLoading";
const char* kEnter = "proQuillo.PanelEnter";
const char* kMain = "proQuillo.PanelMain";
const char* kSuccess = "proQuillo.PanelSuccess";
const char* kFaild = "proQuillo.PanelFaild";
const char* kGuidance = "proQuillo.PanelGuidance";

bool Open(const char* panel) { return UIManager::Instance().IsOpen(panel); }

class GameRun : public ::testing::Test {
 protected:
  // Start-up, the loading panel's two seconds, and the lobby's begin button.
  void EnterFirstLevel() {
    h.Frames(1);
    h.Seconds(2.2f);
    ASSERT_TRUE(Open(kEnter));
    ASSERT_TRUE(h.Tap("Canvas/Normal/PanelEnter(Clone)/Panel/BtnBegin"));
    ASSERT_TRUE(Open(kMain));
  }
  proQuillo::SawTooth& Saw() { return *MainManager::Instance().SC->m_sawTooth; }

  GameHarness h;
};

TEST_F(GameRun, FreshInstallIsSeededAndTheLoadingPanelOpensTheLobby) {
  h.Frames(1);
  auto& store = engine::SettingsStore::Get();
  EXPECT_EQ(store.GetInt("MyBest"), 1);
  EXPECT_EQ(store.GetString("SkinLockState"), "100000000");
  EXPECT_EQ(store.GetInt("SelectID"), 1);
  EXPECT_EQ(store.GetInt("TogMusic"), 1);
  EXPECT_TRUE(Open(kLoading));
  EXPECT_FALSE(Open(kEnter));
  h.Seconds(2.2f);
  EXPECT_FALSE(Open(kLoading));
  EXPECT_TRUE(Open(kEnter));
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
  EXPECT_TRUE(Open(kGuidance));  // levels 0..2 teach the pull
  MainManager::Instance().SetLevel(3);
  h.Frames(1);
  EXPECT_FALSE(Open(kGuidance));
  EXPECT_NE(h.Scene().Find("GameGear/Map4(Clone)"), nullptr);
  EXPECT_EQ(h.Scene().Find("GameGear/Map1(Clone)"), nullptr);
}

TEST_F(GameRun, AThrowThatLeavesTheViewEndsTheLevelByItsStars) {
  EnterFirstLevel();
  engine::Vec3 rest = Saw().m_vecInitPos;
  engine::Vec2 at = h.ScreenOf(rest) + engine::Vec2(0, 300);  // empty sky above the saw
  // Dragging down pulls the saw down: it flies up, falls back and leaves through the bottom.
  h.ClearLogs();
  h.Pull(at, at + engine::Vec2(0, -100));
  EXPECT_EQ(Saw().m_curState, proQuillo::SawToothState::Moving);
  for (int i = 0; i < 600 && !Open(kSuccess) && !Open(kFaild); ++i) h.Frames(1);
  EXPECT_TRUE(Open(kSuccess) || Open(kFaild));
  EXPECT_EQ(Saw().m_curState, proQuillo::SawToothState::Stop);
  // The interstitial is asked for (there is no host here, so the facade logs the request).
  EXPECT_GE(h.Count(engine::LogLevel::Log, "TuvoGame __OpenAd manager is null"), 1);
  proQuillo::StarLevel stars = MainManager::Instance().BH->GetCurStarLevel();
  EXPECT_EQ(Open(kSuccess), stars == proQuillo::StarLevel::One || stars == proQuillo::StarLevel::Two);
}

}  // namespace
}  // namespace quillo::test
