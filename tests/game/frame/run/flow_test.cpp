// The panel flow of a run, row by row, on the real game scene: the lobby's store and settings,
// the in-level buttons, three stars and the go button, a failure and the again button, the
// first drag closing the guidance and the third level's hint.
#include "engine/ui/text.h"
#include "game/data/level_stars.h"
#include "run_fixture.h"

namespace quillo::test {
namespace {

class Flow : public GameRunTest {};

TEST_F(Flow, LobbyStoreAndSettingsComeAndGo) {
  ReachLobby();
  host->calls.clear();
  ASSERT_TRUE(h.Tap(Path("PanelEnter", "BtnStore")));
  EXPECT_TRUE(Open("PanelStore"));
  EXPECT_FALSE(Open("PanelEnter"));
  EXPECT_EQ(host->Count("OpenAdInters"), 1);
  ASSERT_TRUE(h.Tap(Path("PanelStore", "Head/BtnReturn")));
  EXPECT_FALSE(Open("PanelStore"));
  EXPECT_TRUE(Open("PanelEnter"));
  EXPECT_EQ(host->Count("OpenAdInters"), 2);

  ASSERT_TRUE(h.Tap(Path("PanelEnter", "BtnSet")));
  EXPECT_EQ(host->Count("OpenAdInters"), 3);
  EXPECT_TRUE(Open("PanelSetting"));
  EXPECT_TRUE(Open("PanelEnter"));  // above the current screen
  ASSERT_TRUE(h.Tap(Path("PanelSetting", "Set/BtnClose")));
  EXPECT_FALSE(Open("PanelSetting"));
  EXPECT_TRUE(Open("PanelEnter"));
}

// Escape is the phone's back button: it closes the top screen that offers a way back.
TEST_F(Flow, TheBackKeyClosesSettingsThenLeavesTheStoreAndTheLevel) {
  ReachLobby();
  auto back = [&] {
    h.Pointer().Back(h.Pointer().Frame() + 1);
    h.Frames(2);
  };
  ASSERT_TRUE(h.Tap(Path("PanelEnter", "BtnStore")));
  back();
  EXPECT_FALSE(Open("PanelStore"));
  EXPECT_TRUE(Open("PanelEnter"));
  back();  // the lobby offers no way back
  EXPECT_TRUE(Open("PanelEnter"));

  Begin();
  ASSERT_TRUE(h.Tap(Path("PanelMain", "Head/BtnSet")));
  ASSERT_TRUE(Open("PanelSetting"));
  back();
  EXPECT_FALSE(Open("PanelSetting"));
  EXPECT_FALSE(Open("PanelEnter"));  // one press, one screen
  back();
  EXPECT_TRUE(Open("PanelEnter"));
  EXPECT_EQ(h.Scene().Find("GameGear/Map1(Clone)"), nullptr);
}

TEST_F(Flow, ThreeStarsOpenTheSuccessPanelAndGoBuildsTheNextLevelAndPays) {
  ReachLobby();
  Begin();
  EXPECT_TRUE(Open("PanelGuidance"));
  auto count = [&] {
    engine::SceneObject* o = h.Scene().Find(Path("PanelMain", "Head/Balloons/TxtCount"));
    return o ? o->GetComponent<engine::Text>()->GetText() : std::string("none");
  };
  h.Frames(1);
  EXPECT_EQ(count(), "0/49") << "the balloons to pop, from the first frame";
  Throw({-0.12f, -0.48f});  // Map1's checked throw
  EXPECT_FALSE(Open("PanelGuidance")) << "the first drag closes the guidance";
  FramesUntil([&] { return Saw().m_curState == SawToothState::Stop; }, 10);
  ASSERT_EQ(MainManager::Instance().BH->GetCurStarLevel(), proQuillo::StarLevel::Three);
  EXPECT_EQ(proQuillo::LevelStars::Best(0), 3) << "the best stars of the level are kept";
  EXPECT_FALSE(Open("PanelSuccess"));
  h.Frames(1);
  const int popped = std::stoi(count());
  EXPECT_GE(popped, 11) << count();
  EXPECT_EQ(count(), std::to_string(popped) + "/49");
  host->calls.clear();
  h.Seconds(2.1f);
  ASSERT_TRUE(Open("PanelSuccess"));
  EXPECT_EQ(host->Count("OpenAdInters"), 1);
  h.Seconds(3.1f);  // the go button comes after three seconds
  int coins = proQuillo::DataManager::Instance().GetGold();
  ASSERT_TRUE(h.Tap(Path("PanelSuccess", "BtnGo")));
  EXPECT_FALSE(Open("PanelSuccess"));
  EXPECT_EQ(proQuillo::DataManager::Instance().GetGold(), coins + 100);
  EXPECT_EQ(MainManager::Instance().CH->CurLevel, 1);
  EXPECT_NE(h.Scene().Find("GameGear/Map2(Clone)"), nullptr);
  EXPECT_EQ(Saw().m_curState, SawToothState::Init);
}

TEST_F(Flow, AFirstStarShowsTheNextButtonWhichOpensTheSuccessPanel) {
  ReachLobby();
  Begin();
  engine::Vec2 at;
  EXPECT_FALSE(h.UiCentre(Path("PanelMain", "BtnGo"), at)) << "no next button before a star";
  Throw({0.0f, -0.45f});  // straight up, past Map1's balloon field: one star, not three
  FramesUntil([&] { return MainManager::Instance().BH->GetCurStarLevel() >= proQuillo::StarLevel::One; }, 3);
  ASSERT_EQ(MainManager::Instance().BH->GetCurStarLevel(), proQuillo::StarLevel::One);
  h.Seconds(0.2f);
  host->calls.clear();
  ASSERT_TRUE(h.Tap(Path("PanelMain", "BtnGo")));
  EXPECT_TRUE(Open("PanelSuccess"));
  EXPECT_EQ(host->Count("OpenAdInters"), 1);
}

TEST_F(Flow, AFailedLevelIsReplayedByTheAgainButton) {
  ReachLobby();
  Begin();
  Throw({0, 0.5f});  // straight down and out of the view: no balloon
  FramesUntil([&] { return Open("PanelFaild"); }, 10);
  ASSERT_TRUE(Open("PanelFaild"));
  EXPECT_EQ(host->Count("OpenAdInters"), 1);  // asked for when the saw left the view
  h.Seconds(0.3f);
  host->calls.clear();
  ASSERT_TRUE(h.Tap(Path("PanelFaild", "BtnAgain")));
  EXPECT_FALSE(Open("PanelFaild"));
  EXPECT_EQ(Saw().m_curState, SawToothState::Init);
  EXPECT_EQ(MainManager::Instance().CH->CurLevel, 0);
  EXPECT_EQ(host->Count("OpenAdInters"), 1);
}

TEST_F(Flow, InLevelRefreshSkipAndReturn) {
  ReachLobby(/*savedLevel=*/5);
  Begin();
  EXPECT_FALSE(Open("PanelGuidance"));  // only the first three levels teach
  Throw({-0.3f, -0.4f});
  ASSERT_EQ(Saw().m_curState, SawToothState::Moving);

  host->calls.clear();
  ASSERT_TRUE(h.Tap(Path("PanelMain", "Head/BtnRefresh")));
  EXPECT_EQ(Saw().m_curState, SawToothState::Init);
  EXPECT_EQ(host->Count("OpenAdInters"), 1);

  // Skip asks for a rewarded video; the next level comes only once it has been watched.
  ASSERT_TRUE(h.Tap(Path("PanelMain", "Head/BtnSkip")));
  EXPECT_EQ(host->Count("OpenAd"), 1);
  h.Seconds(1);
  EXPECT_EQ(MainManager::Instance().CH->CurLevel, 5);
  host->FinishVideo();
  EXPECT_EQ(MainManager::Instance().CH->CurLevel, 5);  // the reward comes 0.1 s after the answer
  h.Seconds(0.5f);
  EXPECT_EQ(MainManager::Instance().CH->CurLevel, 6);
  EXPECT_EQ(h.Count(engine::LogLevel::Warning), 0);
  EXPECT_NE(h.Scene().Find("GameGear/Map7(Clone)"), nullptr);

  ASSERT_TRUE(h.Tap(Path("PanelMain", "Head/BtnReturn")));
  EXPECT_TRUE(Open("PanelEnter"));
  EXPECT_TRUE(Open("PanelMain"));  // stays open under the lobby
  EXPECT_EQ(h.Scene().Find("GameGear/Map7(Clone)"), nullptr);
  EXPECT_FALSE(Open("PanelGuidance"));
  EXPECT_FALSE(Open("PanelGuidance1"));
}

// The hint of the third level comes two seconds after the release only while the saw still
// flies (the gameplay tests show it coming); a throw that has already won leaves it away.
TEST_F(Flow, TheThirdLevelsHintStaysAwayWhenTheThrowHasEndedFirst) {
  ReachLobby(/*savedLevel=*/2);
  Begin();
  EXPECT_TRUE(Open("PanelGuidance"));
  Throw({-0.2f, -0.46f});  // Map3's checked throw: three stars in under two seconds
  h.Seconds(2.2f);
  EXPECT_EQ(Saw().m_curState, SawToothState::Stop);
  EXPECT_EQ(MainManager::Instance().BH->GetCurStarLevel(), proQuillo::StarLevel::Three);
  EXPECT_FALSE(Open("PanelGuidance1"));
}

}  // namespace
}  // namespace quillo::test
