// The whole game, headless, as a player meets it: start-up, the lobby, a level, a throw and
// its end, with the real scene, content, panels and physics.
#include <fstream>

#include "engine/ui/text.h"
#include "game/frame/main_mono.h"
#include "game/play/balloons_one_level.h"
#include "game/ui/panel_main.h"
#include "game/ui/save_notice.h"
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

TEST_F(GameRun, TheLobbyShowsTheLevelBeginStartsAndAnyLevelReachedCanBeChosenWithItsBestStars) {
  engine::SettingsStore::Get().SetInt("MaxRoundCount", 4);
  engine::SettingsStore::Get().SetString("LevelStars", "3210");
  ReachLobby(4);
  auto shown = [&] {
    engine::SceneObject* o = h.Scene().Find(Path("PanelEnter", "Progress"));
    return o ? o->GetComponent<engine::Text>()->GetText() : std::string("none");
  };
  EXPECT_EQ(shown(), "第 5 关  ☆☆☆");
  ASSERT_TRUE(h.Tap(Path("PanelEnter", "BtnNext")));  // nothing beyond the highest reached
  EXPECT_EQ(shown(), "第 5 关  ☆☆☆");
  ASSERT_TRUE(h.Tap(Path("PanelEnter", "BtnPrev")));
  ASSERT_TRUE(h.Tap(Path("PanelEnter", "BtnPrev")));
  EXPECT_EQ(shown(), "第 3 关  ★☆☆");
  ASSERT_TRUE(h.Tap(Path("PanelEnter", "BtnPrev")));
  ASSERT_TRUE(h.Tap(Path("PanelEnter", "BtnPrev")));
  ASSERT_TRUE(h.Tap(Path("PanelEnter", "BtnPrev")));  // nothing before the first
  EXPECT_EQ(shown(), "第 1 关  ★★★");
  ASSERT_TRUE(h.Tap(Path("PanelEnter", "BtnNext")));
  Begin();
  EXPECT_EQ(MainManager::Instance().CH->CurLevel, 1);
  EXPECT_NE(h.Scene().Find("GameGear/Map2(Clone)"), nullptr) << "the chosen level is built";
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


// While the store cannot save, a line above every panel says so; it goes once saving works.
TEST_F(GameRun, ThePlayerIsToldWhileProgressCannotBeSaved) {
  ReachLobby();
  proQuillo::SaveNotice* notice = nullptr;
  for (engine::SceneObject* o : h.Scene().Roots())
    if (auto* n = o->GetComponent<proQuillo::SaveNotice>()) notice = n;
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->ShownText(), "");

  // The save folder turns into something no file can be made in: a real failing open.
  auto& store = engine::SettingsStore::Get();
  const std::string good = store.Path();
  std::ofstream(h.DataDir() / "blocker") << "x";
  EXPECT_FALSE(store.Open((h.DataDir() / "blocker" / "settings.db").string()));
  h.Frames(1);
  EXPECT_NE(notice->ShownText().find(proQuillo::SaveNotice::kTitle), std::string::npos);
  EXPECT_NE(notice->ShownText().find(store.Notice()), std::string::npos);
  Begin();  // the game plays on under it
  h.Frames(1);
  EXPECT_NE(notice->ShownText(), "");

  ASSERT_TRUE(store.Open(good));
  h.Frames(1);
  EXPECT_EQ(notice->ShownText(), "");
}

// Start-up plays the music only when the stored music switch is on.
class StartUpMusic : public GameRun, public ::testing::WithParamInterface<int> {};

TEST_P(StartUpMusic, FollowsTheStoredMusicSwitch) {
  const int togMusic = GetParam();
  auto& store = engine::SettingsStore::Get();
  store.SetInt("MyBest", 1);  // not a first run, which would turn every switch on
  store.SetInt("TogMusic", togMusic);
  h.Frames(1);
  proQuillo::MainMono* mono = nullptr;
  for (engine::SceneObject* o : h.Scene().Roots())
    if (auto* m = o->GetComponent<proQuillo::MainMono>()) mono = m;
  ASSERT_NE(mono, nullptr);
  ASSERT_TRUE(mono->m_auBG);
  h.Seconds(2.2f);  // into the lobby
  EXPECT_EQ(mono->m_auBG->IsPlaying(), togMusic != 0);
}

INSTANTIATE_TEST_SUITE_P(SwitchOffAndOn, StartUpMusic, ::testing::Values(0, 1));

// The end of a throw that leaves the view, for every star level the level can hold: which
// result panel opens, one interstitial asked for, and (with one or two stars) the in-level
// panel told Default, so that its next button no longer offers a level already won.
struct OutOfViewCase {
  proQuillo::StarLevel stars;
  const char* panel;  // the result panel that opens; "" for none
};

class OutOfView : public GameRun, public ::testing::WithParamInterface<OutOfViewCase> {};

std::string StarsName(const ::testing::TestParamInfo<OutOfViewCase>& info) {
  static const char* const names[] = {"None", "Zero", "One", "Two", "Three"};
  return names[static_cast<int>(info.param.stars) + 1];
}

TEST_P(OutOfView, TheStarsDecideThePanelAfterOneInterstitial) {
  const OutOfViewCase c = GetParam();
  EnterFirstLevel();
  auto& hub = MainManager::Instance();
  if (c.stars == proQuillo::StarLevel::Default) {
    hub.BH->m_balloons.reset();  // no tracker: the level never counted a balloon
  } else {
    hub.BH->m_balloons->m_curLevel = c.stars;
    // As the balloon counter reports a star to the in-level panel.
    if (c.stars != proQuillo::StarLevel::Zero && c.stars != proQuillo::StarLevel::Three)
      UIManager::Instance().GetStarLevel(static_cast<int>(c.stars));
  }
  ASSERT_EQ(hub.BH->GetCurStarLevel(), c.stars);
  engine::Vec2 at;
  const bool nextShownBefore = h.UiCentre(Path("PanelMain", "BtnGo"), at);
  host->calls.clear();

  hub.OnSawToothBoundOutdary();
  h.Frames(1);
  EXPECT_EQ(host->Count("OpenAdInters"), 1);
  EXPECT_EQ(Open("PanelSuccess"), std::string(c.panel) == "PanelSuccess");
  EXPECT_EQ(Open("PanelFaild"), std::string(c.panel) == "PanelFaild");
  if (c.stars == proQuillo::StarLevel::One || c.stars == proQuillo::StarLevel::Two) {
    EXPECT_TRUE(nextShownBefore);
    EXPECT_FALSE(h.UiCentre(Path("PanelMain", "BtnGo"), at)) << "the in-level panel was not told Default";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryStarLevel, OutOfView,
                         ::testing::Values(OutOfViewCase{proQuillo::StarLevel::Default, "PanelFaild"},
                                           OutOfViewCase{proQuillo::StarLevel::Zero, "PanelFaild"},
                                           OutOfViewCase{proQuillo::StarLevel::One, "PanelSuccess"},
                                           OutOfViewCase{proQuillo::StarLevel::Two, "PanelSuccess"},
                                           OutOfViewCase{proQuillo::StarLevel::Three, ""}),
                         StarsName);

}  // namespace
}  // namespace quillo::test
