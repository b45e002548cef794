// The level runner on the real game: a throw replays the same whatever was played before, a
// long press drops the saw, the check can fail, and the view check sees what the panels cover.
// On the same running game: every panel's text and the script's text effects read against
// what they are drawn on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/locale/locale.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/frame/main_manager.h"
#include "game/frame/main_mono.h"
#include "game/frame/script_text_effect.h"
#include "game/ui/panel_by_name.h"
#include "game/ui/ui_manager.h"
#include "tools/levels/level_check.h"
#include "tools/levels/level_curve.h"
#include "tools/levels/level_runner.h"
#include "tools/levels/level_view.h"
#include "text_contrast.h"

namespace quillo::levels {
namespace {

using quillo::test::Contrast;
using quillo::test::TextCheck;

class LevelRunnerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { runner = new LevelRunner({.content = DefaultContent(), .recordPath = true}); }
  static void TearDownTestSuite() {
    delete runner;
    runner = nullptr;
  }
  static LevelRunner* runner;
};
LevelRunner* LevelRunnerTest::runner = nullptr;

const Launch kMap21{{0.2f, -0.46f}, std::nullopt};  // the throw Map21 is laid around

TEST_F(LevelRunnerTest, AThrowEndsTheSameAfterALongPress) {
  ASSERT_TRUE(runner->Ok());
  LaunchResult first = runner->Play(20, kMap21, 3);
  EXPECT_EQ(first.end, LevelEnd::ThreeStars);
  EXPECT_GE(first.pops, 42) << "three stars end the flight at the third threshold";
  // A long press leaves a stored horizontal speed behind in the saw.
  runner->Play(20, {kMap21.pull, 0.5f}, 1);
  LaunchResult again = runner->Play(20, kMap21, 3);
  EXPECT_EQ(again.end, first.end);
  EXPECT_EQ(again.pops, first.pops);
}

// Another flight before it, here a long press on the same map, leaves nothing behind in the
// physics world that bends this one: the same throw flies the same path to its end.
TEST_F(LevelRunnerTest, AThrowFliesTheSamePathAfterALongPress) {
  LaunchResult first = runner->Play(20, kMap21, 3);
  runner->Play(20, {kMap21.pull, 0.5f}, 1);
  LaunchResult again = runner->Play(20, kMap21, 3);
  ASSERT_EQ(again.path.size(), first.path.size());
  EXPECT_LT((again.path.back() - first.path.back()).Magnitude(), 1e-4f);
}

TEST_F(LevelRunnerTest, ALongPressTakesTheHorizontalSpeedAndTheSawFallsStraight) {
  LaunchResult r = runner->Play(17, {{-0.3f, -0.4f}, 0.75f}, 1);
  ASSERT_GE(r.longPressFrame, 0);
  ASSERT_GT(r.path.size(), static_cast<size_t>(r.longPressFrame + 10));
  const size_t at = static_cast<size_t>(r.longPressFrame);
  engine::Vec3 a = r.path[at + 1], b = r.path[at + 10];
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  // Only gravity is left: the saw's climb slows (or its fall quickens) frame by frame.
  EXPECT_LT(b.y - r.path[at + 9].y, r.path[at + 2].y - a.y);
  LaunchResult noPress = runner->Play(17, {{-0.3f, -0.4f}, std::nullopt}, 1);
  EXPECT_NE(noPress.end, LevelEnd::ThreeStars) << "Map18 needs its long press";
}

TEST_F(LevelRunnerTest, AShortPullDoesNotLaunchAndTheCheckFailsAMapWithoutAThreeStarThrow) {
  EXPECT_EQ(runner->Play(0, {{0.004f, 0}, std::nullopt}, 1).end, LevelEnd::NoLaunch);
  // Thrown straight down, Map1's saw leaves the view without a balloon.
  MapCheck c = CheckMap(*runner, 0, Launch{{0, 0.5f}, std::nullopt}, {.fullSearch = false});
  EXPECT_EQ(c.threeStarSeeds, 0);
  EXPECT_FALSE(c.Passes());
  EXPECT_EQ(c.searched, 1);
  EXPECT_EQ(c.oneStar, 0);

  // A small search around Map1's designed throw counts what wins.
  MapCheck s = CheckMap(*runner, 0, Launch{{-0.12f, -0.48f}, std::nullopt}, {.directions = 3, .lengths = {0.4f}});
  EXPECT_EQ(s.searched, 4);
  EXPECT_GE(s.threeStars, 1) << "the designed throw";
  EXPECT_GE(s.oneStar, s.threeStars);
  EXPECT_NEAR(s.ThreeStarShare(), s.threeStars / 4.0, 1e-9);
  EXPECT_TRUE(s.Passes());
}

Layout LayoutOf(int map) {
  std::string error;
  for (const Layout& l : ReadLayouts(DefaultContent() / "Levels" / "layouts.json", error))
    if (l.map == map) return l;
  ADD_FAILURE() << "no layout for Map" << map << " " << error;
  return {};
}

// Each tutorial map's designed throw uses the mechanic the map teaches, read from its flight;
// a plain throw on the long-press map uses none.
TEST_F(LevelRunnerTest, AFlightNamesTheMechanicsItUsedAndTheCheckCountsThreeStarsWithoutThem) {
  for (int map : {3, 8, 10, 18}) {
    SCOPED_TRACE("Map" + std::to_string(map));
    Layout l = LayoutOf(map);
    ASSERT_NE(l.teaches, kPlainThrow);
    LaunchResult r = runner->Play(map - 1, l.launch, 1);
    EXPECT_TRUE(MechanicsUsed(l, r) & l.teaches) << MechanicsText(MechanicsUsed(l, r));
  }
  Layout longPress = LayoutOf(18);
  EXPECT_FALSE(MechanicsUsed(longPress, runner->Play(17, {longPress.launch.pull, std::nullopt}, 1)) & kLongPress);

  // Map1 has no wall: said to teach one, every three-star throw left it out.
  Layout map1 = LayoutOf(1);
  map1.teaches = kWallBounce;
  MapCheck c = CheckMap(*runner, 0, map1.launch, {.directions = 3, .lengths = {0.4f}}, &map1);
  ASSERT_GE(c.threeStars, 1);
  EXPECT_EQ(c.threeWithoutMechanic, c.threeStars);
  EXPECT_EQ(CurveFaults(c.Shares()).back(), std::to_string(c.threeStars) + " three-star throws without the wall this map teaches");
}

TEST_F(LevelRunnerTest, EveryScreenShowsTheReferencePlayAreaAndTheViewsNameWhatHidesABalloon) {
  std::vector<PlayView> views = PlayViews(*runner, 0);
  ASSERT_EQ(views.size(), kCheckedScreens.size());
  const PlayView& ref = views[0];
  auto cover = [&](const PlayView& v, const std::string& name) {
    for (const auto& [n, box] : v.covers)
      if (n == name) return box;
    ADD_FAILURE() << "no " << name << " on " << v.screen.width << "x" << v.screen.height;
    return WorldBox{};
  };
  for (const PlayView& v : views) {
    SCOPED_TRACE(std::to_string(v.screen.width) + "x" + std::to_string(v.screen.height));
    // The free band between the star row and the next button holds the reference's.
    EXPECT_LE(v.edges.min.x, ref.edges.min.x + 1e-3f);
    EXPECT_GE(v.edges.max.x, ref.edges.max.x - 1e-3f);
    EXPECT_GE(cover(v, "Star2_1").min.y, cover(ref, "Star2_1").min.y - 1e-3f);
    EXPECT_LE(cover(v, "BtnGo").max.y, cover(ref, "BtnGo").max.y + 1e-3f);
    engine::Vec2 middle((v.edges.min.x + v.edges.max.x) / 2, (cover(v, "Star2_1").min.y + cover(v, "BtnGo").max.y) / 2);
    EXPECT_EQ(v.HiddenBy(middle, kBalloonRadius), "");
  }
  WorldBox coin = cover(ref, "Coin");
  EXPECT_EQ(ref.HiddenBy((coin.min + coin.max) * 0.5f, kBalloonRadius), "Coin");
  EXPECT_EQ(ref.HiddenBy({ref.edges.max.x - 0.1f, 0}, kBalloonRadius), "off screen");
  EXPECT_FALSE(SeenOnAll(views, {ref.edges.max.x - 0.1f, 0}));
}

// The saw is checked at rest and pulled as far down as a pull goes, against the panel as it
// stands while the saw waits: the banner band, but not the next button (shown only after a star).
TEST_F(LevelRunnerTest, TheSawViewCheckNamesWhatHidesTheSawAtRestOrPulled) {
  std::vector<PlayView> views = PlayViews(*runner, 0);
  ASSERT_EQ(views.size(), kCheckedScreens.size());
  const PlayView& ref = views[0];
  auto has = [](const auto& covers, const std::string& name) {
    return std::any_of(covers.begin(), covers.end(), [&](const auto& c) { return c.first == name; });
  };
  EXPECT_TRUE(has(ref.covers, "BtnGo"));
  EXPECT_FALSE(has(ref.restCovers, "BtnGo"));
  float bannerTop = 0;
  for (const auto& [name, box] : ref.restCovers)
    if (name == "ad banner") bannerTop = box.max.y;
  ASSERT_LT(bannerTop, ref.edges.min.y + 2) << "no ad banner at the foot of the screen";
  const float r = 0.17f, midX = (ref.edges.min.x + ref.edges.max.x) / 2;
  struct Row {
    const char* name;
    engine::Vec2 rest;
    const char* restUnder;  // on the reference screen; "" when seen
    const char* pullUnder;
    engine::Vec2 pull;
  } rows[] = {
      {"mid-screen", {midX, 0}, "", "", {}},
      {"clear by a hair", {midX, bannerTop + 0.5f + r + 0.02f}, "", "", {}},
      {"pulled down under the banner", {midX, bannerTop + r + 0.1f}, "", "ad banner", {0, -0.5f}},
      {"half under the banner", {midX, bannerTop}, "ad banner", "ad banner", {0, -0.5f}},
      {"pulled left off screen", {ref.edges.min.x + r + 0.49f, 0}, "", "off screen", {-0.5f, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<HiddenSawSpot> spots = HiddenSawSpots({ref}, row.rest, r);
    std::vector<HiddenSawSpot> want;
    if (*row.restUnder) want.push_back({{0, 0}, ref.screen, row.restUnder});
    if (*row.pullUnder) want.push_back({row.pull, ref.screen, row.pullUnder});
    ASSERT_EQ(spots.size(), want.size()) << FormatHidden(spots);
    for (size_t i = 0; i < spots.size(); ++i) {
      EXPECT_EQ(spots[i].under, want[i].under);
      EXPECT_LT((spots[i].pull - want[i].pull).Magnitude(), 1e-4f) << FormatHidden(spots);
    }
  }
  // Map1's saw is seen and grabbed on every screen; half under the banner it is not, on any.
  EXPECT_TRUE(HiddenSaw(*runner, 0).empty()) << FormatHidden(HiddenSaw(*runner, 0));
  for (const PlayView& v : views) {
    float top = 0;
    for (const auto& [name, box] : v.restCovers)
      if (name == "ad banner") top = box.max.y;
    EXPECT_FALSE(HiddenSawSpots({v}, {midX, top}, r).empty()) << v.screen.width << "x" << v.screen.height;
  }
}

std::vector<engine::Color> LevelSkies() {
  std::vector<engine::Color> skies;
  for (const char* hex : {"#BFE6F5", "#F9D7C4", "#D7F2C8", "#E4D6F7", "#FFF1B8", "#C9E9E4"}) {  // the level skies
    engine::Color c;
    EXPECT_TRUE(engine::Color::FromHex(hex, c)) << hex;
    skies.push_back(c);
  }
  return skies;
}

TEST_F(LevelRunnerTest, EveryPanelTextReadsAtLeastFourAndAHalfToOneOnWhatItIsDrawnOn) {
  TextCheck check{LevelSkies()};
  for (const std::string& name : proQuillo::PanelNames()) {
    ASSERT_TRUE(proQuillo::ShowPanelByName(name)) << name;
    runner->Frames(3);
    auto panel = proQuillo::UIManager::Instance().GetPanel("proQuillo." + name);
    ASSERT_TRUE(panel && panel->GetGameObject()) << name;
    check.drawn.clear();
    check.Walk(panel->GetGameObject()->GetTransform(), "");
  }
  for (const std::string& f : check.faults) ADD_FAILURE() << f;
  // The measure itself: white on the coin yellow is what a player could not read.
  engine::Color yellow;
  ASSERT_TRUE(engine::Color::FromHex("#FFB627", yellow));
  EXPECT_LT(Contrast(engine::Color(1, 1, 1), yellow), 2.0f);
}

// The shipped script's text effects float over the play area: on every sky, in both languages.
TEST_F(LevelRunnerTest, TheScriptsTextEffectsReadOnEverySkyInEveryLanguage) {
  proQuillo::MainMono* com = proQuillo::MainManager::Instance().Com;
  ASSERT_TRUE(com && com->m_tranCanvas);
  engine::Transform* tips = com->m_tranCanvas->Find("Tips");
  ASSERT_NE(tips, nullptr);
  for (const char* language : {"zh", "en"}) {
    ASSERT_TRUE(engine::Locale::Get().SetLanguage(language));
    for (const std::string& text : {std::string("连击！"), engine::Locale::Get().Format("{0}连击！", {"12"}), std::string("完美！")})
      ASSERT_NE(proQuillo::ShowScriptTextEffect(text, {0, 0, 0}, 1), nullptr);
    TextCheck check{LevelSkies()};
    check.Walk(*tips, language);
    for (const std::string& f : check.faults) ADD_FAILURE() << f;
    runner->Frames(90);  // they rise, fade and go
  }
  engine::Locale::Get().SetLanguage(engine::Locale::kSourceLanguage);
}

}  // namespace
}  // namespace quillo::levels
