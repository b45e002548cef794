// The loading panel's count to the lobby and the guidance overlays' placement and loops.
#include "game/play/map_handle.h"
#include "game/ui/panel_enter.h"
#include "game/ui/panel_guidance.h"
#include "game/ui/panel_loading.h"
#include "game/ui/panel_setting.h"
#include "panels_fixture.h"

namespace proQuillo::paneltest {
namespace {

// Each h.Frames(1) here moves the clock 0.25 s, so the count's eight steps of one eighth take 2 s
// of game time.
class LoadingTest : public PanelsTest {
 protected:
  // Quarter-second frames: the frame loop caps a frame at a third of a second.
  LoadingTest() : PanelsTest(0.25f) {}
};

TEST_F(LoadingTest, QuarterSecondFramesCountEighthByEighthAndOpenTheLobbyOnTheNinth) {
  ShowLoadingPanel();
  auto loading = Ui().GetPanel<PanelLoading>();
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(Widget<engine::Slider>(*loading, "Panel/SliderLoaing")->GetValue(), 0);
  // The percentages are cut down, not rounded: three eighths is 37.5 and must read "37%", five
  // eighths is 62.5 and must read "62%".
  const char* shown[] = {"12%", "25%", "37%", "50%", "62%", "75%", "87%", "100%"};
  for (const char* text : shown) {
    h.Frames(1);
    ASSERT_NE(Ui().GetPanel<PanelLoading>(), nullptr) << text;
    EXPECT_EQ(TextAt(*loading, "Panel/TxtLoad/Text"), text);
    EXPECT_EQ(Ui().GetPanel<PanelEnter>(), nullptr);
  }
  EXPECT_FLOAT_EQ(Widget<engine::Slider>(*loading, "Panel/SliderLoaing")->GetValue(), 1);
  // The full bar gets a frame of its own. At "100%" the loading panel is still open and the lobby
  // absent, and the swap comes one frame later.
  h.Frames(1);
  EXPECT_EQ(Ui().GetPanel<PanelLoading>(), nullptr);
  EXPECT_NE(Ui().GetPanel<PanelEnter>(), nullptr);
}

TEST_F(PanelsTest, GuidanceSitsUnderTheTopBarOnTheFirstLevelsAndItsFingerSlidesAgainAndAgain) {
  ShowGuidance();
  auto g = Ui().GetPanel<PanelGuidance>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetGameObject()->GetTransform().GetParent(), &tips->GetTransform());
  engine::Vec2 at = Widget<engine::RectTransform>(*g, "Panel/Temp")->GetAnchoredPosition();
  EXPECT_EQ(at.x, 0);
  // The text bar (110 high, 80 above the block's centre) stays below the top bar and stars.
  EXPECT_LE(at.y + 80 + 55, 2248 / 2 - 540);
  // With the bound above, this leaves y between 0 and 449: the bar's top edge is 80 + 55 = 135
  // over the block's centre, and the limit is 1124 - 540 = 584.
  EXPECT_GT(at.y, 0);

  engine::Transform& finger = At(*g, "Panel/Temp/figer")->GetTransform();
  const float start = finger.GetLocalPosition().x;
  float lowest = start;
  int restarts = 0;
  float previous = start;
  for (int frame = 0; frame < 200; ++frame) {  // 3.3 s: three slides
    h.Frames(1);
    const float x = finger.GetLocalPosition().x;
    lowest = std::min(lowest, x);
    // The finger slides towards negative x, so a jump of more than 100 to the right between two
    // frames can only be a new slide. The comparison adds 0 or 1.
    restarts += x > previous + 100;
    previous = x;
  }
  // The tolerance of 20 allows for the sampled frames missing the exact end of the slide.
  EXPECT_NEAR(lowest, -400, 20);
  EXPECT_GE(restarts, 2);
  const float textScale = At(*g, "Panel/Temp/Text")->GetTransform().GetLocalScale().x;
  EXPECT_GE(textScale, 1.0f);
  EXPECT_LE(textScale, 1.1f);
}

TEST_F(PanelsTest, HidingAGuidanceMidSlideStopsItsLoops) {
  ShowGuidance();
  Ui().ShowPanel<PanelGuidance1>(panelLevel::Tips);
  h.Seconds(0.5f);
  auto* tweens = engine::TweenServer::Get();
  // Without this check the zero count below would also pass if no loop had ever started.
  ASSERT_GE(tweens->Count(), 3u);
  HideGuidances();
  // Two seconds is longer than one slide, so a loop that started itself again after the hide would
  // show up in the count.
  h.Seconds(2.0f);
  EXPECT_EQ(tweens->Count(), 0u);
  EXPECT_EQ(Ui().GetPanel<PanelGuidance>(), nullptr);
  EXPECT_EQ(Ui().GetPanel<PanelGuidance1>(), nullptr);
}

TEST_F(PanelsTest, OnTheThirdLevelTheHintSitsOverTheSawAtTheCentreOfTheView) {
  MainManager& hub = MainManager::Instance();
  // CurLevel counts from 0, so 2 is the third level.
  hub.CH->CurLevel = 2;
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  camera->GetTransform().SetPosition({0, 0, -10});
  // A saw straight ahead of the camera, in the middle of the view.
  hub.MP->m_vecSawtoothPos = camera->GetTransform().GetPosition() + camera->GetTransform().Forward() * 10.0f;
  // The camera and the saw must be in place before this call, because the block's position is read
  // straight afterwards without running a frame.
  ShowGuidance();
  auto g = Ui().GetPanel<PanelGuidance>();
  engine::Vec2 at = Widget<engine::RectTransform>(*g, "Panel/Temp")->GetAnchoredPosition();
  EXPECT_NEAR(at.x, 0, 1e-3);
  EXPECT_NEAR(at.y, 140, 1e-2) << "the finger, 140 below the block's centre, on the saw";
}

TEST(HintPlace, TheThirdLevelsHintStaysOnScreenAndUnderTheTopBar) {
  struct Case {
    engine::Vec2 canvas, saw, expected;
  };
  // The saw is given as fractions of the view, and the unheld place is (saw - 0.5) * canvas with
  // 140 added to y. In the second case x would be -0.4 * 1080 = -432 and is held at -80. In the
  // fourth y would be 0.45 * 2248 + 140 = 1151.6 and is held at 449. The last case keeps its x of
  // -128, so the sideways limit is wider on a wider canvas.
  for (const Case& c : {Case{{1080, 2248}, {0.5f, 0.5f}, {0, 140}},
                        Case{{1080, 2248}, {0.1f, 0.1f}, {-80, -0.4f * 2248 + 140}},   // held on screen on the left
                        Case{{1080, 2248}, {0.9f, 0.2f}, {80, -0.3f * 2248 + 140}},    // and on the right
                        Case{{1080, 2248}, {0.5f, 0.95f}, {0, 1124 - 540 - 135}},      // and under the top bar
                        Case{{1280, 1920}, {0.4f, 0.2f}, {-0.1f * 1280, -0.3f * 1920 + 140}}}) {
    engine::Vec2 at = GuidanceBase::HintPlace(c.canvas, c.saw);
    EXPECT_NEAR(at.x, c.expected.x, 1e-2) << c.saw.x << "," << c.saw.y;
    EXPECT_NEAR(at.y, c.expected.y, 1e-2) << c.saw.x << "," << c.saw.y;
  }
}

TEST_F(PanelsTest, TheSettingsDialogHidesTheHintsUntilItCloses) {
  ShowGuidance();
  auto g = Ui().GetPanel<PanelGuidance>();
  ASSERT_NE(g, nullptr);
  Ui().ShowPanel<PanelSetting>(panelLevel::Normal);
  h.Frames(1);
  // The same panel object is checked before and after the dialog, so the hint has to be switched
  // off in the hierarchy and not closed and opened anew.
  EXPECT_FALSE(g->GetGameObject()->ActiveInHierarchy());
  Ui().HidePanel<PanelSetting>();
  h.Frames(1);
  EXPECT_TRUE(g->GetGameObject()->ActiveInHierarchy());
}

}  // namespace
}  // namespace proQuillo::paneltest
