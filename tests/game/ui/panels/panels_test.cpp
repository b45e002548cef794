// The in-level panel on its real template: the level label, the star row and its next-level
// button, the three-star ending and its cancellation by the return button, the skip reward;
// and the gameplay seam's panel calls.
#include "game/play/play_services.h"
#include "game/ui/panel_enter.h"
#include "game/ui/panel_guidance.h"
#include "game/ui/panel_main.h"
#include "game/ui/panel_success.h"
#include "panels_fixture.h"

namespace proQuillo::paneltest {
namespace {

class PanelMainTest : public PanelsTest {
 protected:
  // The base set-up has to run first, because it builds the canvas and starts the managers that
  // ShowPanel relies on.
  void SetUp() override {
    PanelsTest::SetUp();
    main = Ui().ShowPanel<PanelMain>(panelLevel::Normal);
    ASSERT_NE(main->GetGameObject(), nullptr);
    h.Frames(1);
  }
  // Stars are numbered from 1. For each one the suffix _1 is the grey image and _2 the gold one,
  // so "Star2_2" is the second gold star.
  bool GreyShown(int i) { return At(*main, "Panel/Stars/Star" + std::to_string(i) + "_1")->ActiveSelf(); }
  // An unlit gold star is told by an alpha of 0, while a grey one is told by its active flag.
  float GoldAlpha(int i) { return Widget<engine::Image>(*main, "Panel/Stars/Star" + std::to_string(i) + "_2")->color.a; }
  float GoldScale(int i) { return At(*main, "Panel/Stars/Star" + std::to_string(i) + "_2")->GetTransform().GetLocalScale().x; }
  bool NextShown() { return At(*main, "Panel/BtnGo")->ActiveSelf(); }
  std::shared_ptr<PanelMain> main;
};

TEST_F(PanelMainTest, FreshInstallShowsLevelOneTheBalanceAndTheStarsToWinFromTheFirstFrame) {
  EXPECT_EQ(TextAt(*main, "Panel/Head/Level/TxtLevel"), "1");
  EXPECT_EQ(TextAt(*main, "Panel/Head/Coin/TxtCoin"), "0");
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(GreyShown(i)) << "grey stars say what there is to win";
    EXPECT_EQ(GoldAlpha(i), 0);
  }
  EXPECT_FALSE(NextShown());
  Data().IncomeExpensesMoney(250);
  // After 0.3 s the count must be strictly between 0 and 250, and after 0.7 s in all it must have
  // arrived.
  h.Seconds(0.3f);
  const int midway = std::stoi(TextAt(*main, "Panel/Head/Coin/TxtCoin"));
  EXPECT_GT(midway, 0) << "the balance counts up";
  EXPECT_LT(midway, 250);
  h.Seconds(0.4f);
  EXPECT_EQ(TextAt(*main, "Panel/Head/Coin/TxtCoin"), "250");
}

TEST_F(PanelMainTest, OneThenTwoStarsLightTheirGoldStarsAndShowTheNextButton) {
  Ui().GetStarLevel(1);
  EXPECT_TRUE(GreyShown(1) && GreyShown(2) && GreyShown(3));
  EXPECT_EQ(GoldAlpha(1), 1);
  // The star is lit at once at twice its size, then shrinks to 1. No frame runs between the call
  // and this check.
  EXPECT_EQ(GoldScale(1), 2);
  EXPECT_TRUE(NextShown());
  h.Seconds(0.4f);
  Ui().GetStarLevel(2);
  EXPECT_EQ(GoldAlpha(2), 1);
  EXPECT_EQ(GoldAlpha(3), 0);
  // By now the first star has had 1.3 s and the second 0.9 s, so lighting the second must not
  // leave the first one's shrinking unfinished.
  h.Seconds(0.9f);
  EXPECT_FLOAT_EQ(GoldScale(1), 1);
  EXPECT_FLOAT_EQ(GoldScale(2), 1);
  EXPECT_TRUE(NextShown());

  // A level of -1 clears the row: the gold stars go out, the grey ones stay and the next button is
  // hidden.
  Ui().GetStarLevel(-1);
  EXPECT_TRUE(GreyShown(1));
  EXPECT_EQ(GoldAlpha(1), 0);
  EXPECT_FALSE(NextShown());
}

TEST_F(PanelMainTest, NextButtonRequestsAnInterstitialAndOpensTheSuccessPanel) {
  Ui().GetStarLevel(1);
  Tap(*main, "Panel/BtnGo");
  EXPECT_EQ(host->Count("OpenAdInters"), 1);
  EXPECT_NE(Ui().GetPanel<PanelSuccess>(), nullptr);
  // The press hides the button it came from.
  EXPECT_FALSE(NextShown());
}

TEST_F(PanelMainTest, ThreeStarsOpenTheSuccessPanelExactlyTwoSecondsLater) {
  // All three calls fall in one frame. The first two may show the next button, but the third must
  // leave it hidden, as the ending opens the success panel by itself.
  Ui().GetStarLevel(1);
  Ui().GetStarLevel(2);
  Ui().GetStarLevel(3);
  EXPECT_FALSE(NextShown());
  EXPECT_EQ(GoldAlpha(3), 1);
  // The checks at 1.9 s and 2.1 s enclose the two-second delay, and the interstitial must wait for
  // it as well.
  h.Seconds(1.9f);
  EXPECT_EQ(Ui().GetPanel<PanelSuccess>(), nullptr);
  EXPECT_EQ(host->Count("OpenAdInters"), 0);
  h.Seconds(0.2f);
  EXPECT_NE(Ui().GetPanel<PanelSuccess>(), nullptr);
  EXPECT_EQ(host->Count("OpenAdInters"), 1);
}

TEST_F(PanelMainTest, ReturnWithinTheTwoSecondsCancelsTheEndingAndOpensTheLobbyAbove) {
  Ui().ShowPanel<PanelGuidance>(panelLevel::Tips);
  Ui().GetStarLevel(3);
  h.Seconds(1.0f);
  Tap(*main, "Panel/Head/BtnReturn");
  // About 3 s have passed since the third star, well beyond the two-second mark, so an ending
  // still pending would have opened the success panel.
  h.Seconds(2.0f);
  EXPECT_EQ(Ui().GetPanel<PanelSuccess>(), nullptr);
  EXPECT_NE(Ui().GetPanel<PanelEnter>(), nullptr);
  EXPECT_NE(Ui().GetPanel<PanelMain>(), nullptr);  // stays open beneath the lobby
  EXPECT_EQ(Ui().GetPanel<PanelGuidance>(), nullptr);
  EXPECT_EQ(host->Count("OpenAdInters"), 1);  // the return button's own
}

TEST_F(PanelMainTest, SkipChangesNothingUntilTheVideoPaysThenEntersTheNextLevelWithoutCoins) {
  Tap(*main, "Panel/Head/BtnSkip");
  // The host holds the video unanswered, so the level and its label must not move however long the
  // player waits.
  h.Seconds(1.0f);
  EXPECT_EQ(CurLevel(), 0);
  EXPECT_EQ(TextAt(*main, "Panel/Head/Level/TxtLevel"), "1");
  ASSERT_EQ(host->videos.size(), 1u);

  host->FinishVideo();
  // The reward is given a moment to arrive after the video is answered. It moves the level index
  // from 0 to 1, which the label shows as "2".
  h.Seconds(0.2f);
  EXPECT_EQ(CurLevel(), 1);
  EXPECT_EQ(TextAt(*main, "Panel/Head/Level/TxtLevel"), "2");
  EXPECT_EQ(Coins(), 0);
}

TEST_F(PanelsTest, GameplaySeamOpensAndClosesTheGuidanceOverlaysOnTheTipsLayer) {
  // The gameplay side names panels by string, and the name must lead to the same panel that the
  // typed GetPanel finds.
  PlayServices::Get().ShowPanelTips("PanelGuidance1");
  auto hint = Ui().GetPanel<PanelGuidance1>();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->GetGameObject()->GetTransform().GetParent(), &tips->GetTransform());
  PlayServices::Get().HidePanel("PanelGuidance1");
  EXPECT_EQ(Ui().GetPanel<PanelGuidance1>(), nullptr);

  // The level panel must be open before the star call, since its next button is what shows that
  // the call arrived.
  auto main = Ui().ShowPanel<PanelMain>(panelLevel::Normal);
  PlayServices::Get().UIGetStarLevel(1);
  EXPECT_TRUE(At(*main, "Panel/BtnGo")->ActiveSelf());
}

}  // namespace
}  // namespace proQuillo::paneltest
