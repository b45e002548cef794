// The result panels on their real templates: the slider payout table, the moving slider, the
// go button's reveal at 3 s and its 100 coins, the double button's reward, the express box,
// and the failure panel's replay.
#include "game/ui/ad_box.h"
#include "game/ui/panel_faild.h"
#include "game/ui/panel_main.h"
#include "game/ui/panel_success.h"
#include "panels_fixture.h"

namespace proQuillo::paneltest {
namespace {

TEST(SliderPayout, FiveBandsPay200_300_500_300_200) {
  // A value on the edge between two bands belongs to the better-paid one: 0.2 pays 300, 0.4 and
  // 0.6 pay 500 and 0.8 pays 300, while 0.19 and 0.81 fall to 200.
  const struct { float v; int coins; } cases[] = {{0, 200},    {0.19f, 200}, {0.2f, 300}, {0.39f, 300}, {0.4f, 500},
                                                  {0.5f, 500}, {0.6f, 500},  {0.61f, 300}, {0.8f, 300}, {0.81f, 200},
                                                  {1, 200}};
  for (const auto& c : cases) EXPECT_EQ(PanelSuccess::CalculCoinCount(c.v), c.coins) << c.v;
}

class ResultTest : public PanelsTest {
 protected:
  // The level panel is opened first and stays beneath the result, as it does in play. Its label is
  // read later to see which level was entered.
  std::shared_ptr<PanelSuccess> OpenSuccess() {
    Ui().ShowPanel<PanelMain>(panelLevel::Normal);
    auto s = Ui().ShowPanel<PanelSuccess>(panelLevel::Normal);
    h.Frames(1);
    return s;
  }
  // Holds the payout slider where the test puts it.
  void HoldSlider(PanelSuccess& s, float v) {
    // The ping-pong component would move the slider on before the tap. The frame run after setting
    // the value lets the panel take it up.
    At(s, "Panel/SliderCoin/Slider")->GetComponent<SliderPingPong>()->SetEnabled(false);
    Widget<engine::Slider>(s, "Panel/SliderCoin/Slider")->SetValue(v);
    h.Frames(1);
  }
};

TEST_F(ResultTest, PayoutSliderSweepsBackAndForthByItselfAndTheButtonShowsItsPayout) {
  auto s = OpenSuccess();
  auto* slider = Widget<engine::Slider>(*s, "Panel/SliderCoin/Slider");
  ASSERT_NE(slider, nullptr);
  // The extremes start at the wrong ends, so the first sample replaces them and the sweep has to
  // reach both ends itself.
  float low = 1, high = 0;
  bool sawEachPayout[3] = {false, false, false};
  for (int frame = 0; frame < 300; ++frame) {  // 5 s
    h.Frames(1);
    low = std::min(low, slider->GetValue());
    high = std::max(high, slider->GetValue());
    const std::string shown = TextAt(*s, "Panel/BtnDoubble/TxtCoin");
    // The text is compared with the value the panel itself holds, not with the slider's value read
    // above.
    EXPECT_EQ(shown, std::to_string(PanelSuccess::CalculCoinCount(s->m_floValue)));
    sawEachPayout[0] |= shown == "200";
    sawEachPayout[1] |= shown == "300";
    sawEachPayout[2] |= shown == "500";
  }
  EXPECT_LT(low, 0.05f);
  EXPECT_GT(high, 0.95f);
  EXPECT_TRUE(sawEachPayout[0] && sawEachPayout[1] && sawEachPayout[2]);
}

TEST_F(ResultTest, GoButtonAppearsAfterThreeSecondsAndPays100ForTheNextLevel) {
  Data().SetGold(50);
  auto s = OpenSuccess();
  engine::SceneObject* go = At(*s, "Panel/BtnGo");
  // The button exists from the start at scale 0. OpenSuccess has already run a frame, so this is
  // about 2.92 s, and the next wait leaves time for the button to grow to full size.
  h.Seconds(2.9f);
  EXPECT_EQ(go->GetTransform().GetLocalScale().x, 0);
  h.Seconds(0.7f);
  EXPECT_FLOAT_EQ(go->GetTransform().GetLocalScale().x, 1);

  Tap(go);
  EXPECT_EQ(Coins(), 150);
  EXPECT_EQ(CurLevel(), 1);
  EXPECT_EQ(Ui().GetPanel<PanelSuccess>(), nullptr);
  EXPECT_EQ(host->Count("OpenAdInters"), 1);
  EXPECT_EQ(host->Count("ClostExpressAd"), 1);
  // The level index is now 1 and the label counts from 1, so it reads "2".
  EXPECT_EQ(TextAt(*Ui().GetPanel<PanelMain>(), "Panel/Head/Level/TxtLevel"), "2");
}

TEST_F(ResultTest, ContinuePayoutStopsAtTheCoinCap) {
  Data().SetGold(9950);
  auto s = OpenSuccess();
  // Calling the handler directly skips the three-second wait. 9950 + 100 would be 10050, and the
  // balance must stop at 9999.
  s->ClickGo();
  EXPECT_EQ(Coins(), 9999);
}

TEST_F(ResultTest, ClosingBeforeThreeSecondsNeverRevealsTheGoButton) {
  auto s = OpenSuccess();
  engine::SceneObject* go = At(*s, "Panel/BtnGo");
  // The Ref turns false once the object is destroyed, so it can be tested after the panel has
  // gone, when the plain pointer must no longer be used.
  engine::Ref<engine::SceneObject> goRef(go);
  h.Seconds(1.0f);
  Tap(*s, "Panel/BtnDoubble");
  EXPECT_EQ(Ui().GetPanel<PanelSuccess>(), nullptr);
  // Four seconds have now passed since the opening, so a reveal still pending would have come due.
  h.Seconds(3.0f);
  EXPECT_FALSE(goRef);  // gone with the panel, never scaled up
  EXPECT_EQ(CurLevel(), 1);
}

TEST_F(ResultTest, DoubleButtonPaysTheSliderPayoutOnlyWhenTheVideoIsWatched) {
  const struct { float v; int coins; } cases[] = {{0.5f, 500}, {0.3f, 300}, {0.9f, 200}};
  for (const auto& c : cases) {
    Data().SetGold(0);
    auto s = OpenSuccess();
    HoldSlider(*s, c.v);
    Tap(*s, "Panel/BtnDoubble");
    // The next level is built at once; the 100 coins of the go button are not paid.
    EXPECT_EQ(Ui().GetPanel<PanelSuccess>(), nullptr);
    EXPECT_EQ(Coins(), 0);
    h.Seconds(0.5f);
    // The panel has already closed when the video is answered, so the payout must have been kept
    // from the moment of the tap: 500 for a slider at 0.5.
    host->FinishVideo();
    h.Seconds(0.2f);
    EXPECT_EQ(Coins(), c.coins) << c.v;
  }
  // Each of the three passes moves on one level, whatever the slider showed.
  EXPECT_EQ(CurLevel(), 3);
}

TEST_F(ResultTest, FingerButtonAsksForTheSameVideoAndAnUnwatchedOnePaysNothing) {
  auto s = OpenSuccess();
  Tap(*s, "Panel/BtnFiger");
  EXPECT_EQ(host->Count("OpenAd"), 1);
  EXPECT_EQ(CurLevel(), 1);
  // The video is left unanswered on purpose. The level has moved on already, but no coins may
  // arrive.
  h.Seconds(2.0f);
  EXPECT_EQ(Coins(), 0);
}

TEST(AdBox, FullWidthBoxAtTheCentreOfAPortraitScreen) {
  quillo::test::Harness h;
  engine::RegisterUiComponents();
  engine::Screen::SetSize(1080, 2248);
  engine::SceneObject* canvas = h.Scene().CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::RectTransform>();
  engine::SceneObject* box = h.Scene().CreateObject("ADPage", &canvas->GetTransform());
  box->AddComponent<engine::RectTransform>()->SetSizeDelta({1080, 600});
  AdBox b = CalculationAdBox(&box->GetTransform());
  // The box is measured in thousandths of the screen: 1080 of 1080 gives 1000, and 600 of 2248
  // gives 266.9, cut to 266. Its centre gives 500 for both left and top.
  EXPECT_EQ(b.percentWidth, 1000);
  EXPECT_EQ(b.percentHeight, 266);
  EXPECT_EQ(b.percentLeft, 500);
  EXPECT_EQ(b.percentTop, 500);
}

TEST_F(ResultTest, ResultPanelsPlaceTheExpressAdvertisementInTheirBox) {
  auto s = OpenSuccess();
  AdBox box = CalculationAdBox(At(*s, "ADPage") ? &At(*s, "ADPage")->GetTransform() : nullptr);
  EXPECT_GT(box.percentWidth, 0);
  // The host records the call with its arguments, so the match also fixes their order: top, left,
  // width, height.
  EXPECT_EQ(host->Count("OpenAdExpress " + std::to_string(box.percentTop) + "," + std::to_string(box.percentLeft) + "," +
                        std::to_string(box.percentWidth) + "," + std::to_string(box.percentHeight)),
            1);
}

TEST_F(ResultTest, AgainReplaysTheSameLevel) {
  auto main = Ui().ShowPanel<PanelMain>(panelLevel::Normal);
  // A star is lit first so that the replay has something to clear.
  Ui().GetStarLevel(1);
  auto f = Ui().ShowPanel<PanelFaild>(panelLevel::Normal);
  h.Frames(1);
  Tap(*f, "Panel/BtnAgain");
  EXPECT_EQ(Ui().GetPanel<PanelFaild>(), nullptr);
  EXPECT_EQ(CurLevel(), 0);
  EXPECT_FALSE(At(*main, "Panel/BtnGo")->ActiveSelf());  // the star row is back to its defaults
  EXPECT_EQ(host->Count("OpenAdInters"), 1);
  EXPECT_EQ(host->Count("ClostExpressAd"), 1);
}

}  // namespace
}  // namespace proQuillo::paneltest
