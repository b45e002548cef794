// The level runner on the real game: a throw replays the same whatever was played before, a
// long press drops the saw, and the check can fail.
#include <gtest/gtest.h>

#include "tools/levels/level_check.h"
#include "tools/levels/level_runner.h"

namespace quillo::levels {
namespace {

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

TEST_F(LevelRunnerTest, AThrowReplaysTheSameAfterALongPressOnAnotherMap) {
  ASSERT_TRUE(runner->Ok());
  LaunchResult first = runner->Play(20, kMap21, 3);
  EXPECT_EQ(first.end, LevelEnd::ThreeStars);
  EXPECT_EQ(first.pops, 42) << "three stars need exactly the third threshold";
  // A long press on another map leaves a stored horizontal speed behind in the saw.
  runner->Play(17, {{-0.3f, -0.4f}, 0.75f}, 1);
  LaunchResult again = runner->Play(20, kMap21, 3);
  EXPECT_EQ(again.end, first.end);
  EXPECT_EQ(again.pops, first.pops);
  ASSERT_EQ(again.path.size(), first.path.size());
  EXPECT_LT((again.path.back() - first.path.back()).Magnitude(), 1e-4f);
}

TEST_F(LevelRunnerTest, ALongPressTakesTheHorizontalSpeedAndTheSawFallsStraight) {
  LaunchResult r = runner->Play(17, {{-0.3f, -0.4f}, 0.75f}, 1);
  ASSERT_GE(r.longPressFrame, 0);
  ASSERT_GT(r.path.size(), static_cast<size_t>(r.longPressFrame + 10));
  engine::Vec3 a = r.path[r.longPressFrame + 1], b = r.path[r.longPressFrame + 10];
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_LT(b.y, a.y);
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
}

}  // namespace
}  // namespace quillo::levels
