/*
 * Steps tweens through the harness frame by frame and checks their values, completion calls and
 * lifetime. A call on Tweens starts a tween and returns a handle, on which ease, link and
 * callbacks are chained; apart from Kill(true), values move only when h.Frames lets time pass. The
 * fixture adds the TweenServer that tweens need to run, and its frames last 0.1 s, so a length in
 * seconds times ten is the number of frames to the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/tween/tween.h"
#include "harness.h"

namespace {
using engine::Ease;
using engine::Tween;
using engine::Tweens;
using engine::Vec3;

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() { h.Engine().AddServer<engine::TweenServer>(); }
  engine::Transform& Make(const char* name) { return h.Scene().CreateObject(name)->GetTransform(); }
  quillo::test::Harness h{0.1f};  // ten frames a second keep the arithmetic readable
};

TEST_F(TweenTest, EasesShapeTheValueAndTheEndLandsOnTheLastFrame) {
  struct Case { Ease ease; float atHalf; };
  // At half time OutQuad gives 1 - (1 - 0.5)^2 = 0.75, so x is 7.5 there, while the other two are
  // at 5.
  const Case cases[] = {{Ease::Linear, 0.5f}, {Ease::InOutSine, 0.5f}, {Ease::OutQuad, 0.75f}};
  for (const Case& c : cases) {
    engine::Transform& t = Make("mover");
    bool completed = false;
    Tweens::LocalMoveX(t, 10, 1.0f).SetEase(c.ease).OnComplete([&] { completed = true; });
    h.Frames(5);
    EXPECT_NEAR(t.GetLocalPosition().x, 10 * c.atHalf, 1e-3) << static_cast<int>(c.ease);
    h.Frames(4);
    EXPECT_FALSE(completed) << "one frame early";
    h.Frames(1);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(t.GetLocalPosition().x, 10);
  }
  // A quarter of the way through the in-out sine is slower than linear.
  EXPECT_LT(engine::EaseValue(Ease::InOutSine, 0.25f), 0.25f);
}

// Frames of 0.1 s (as a float) add up to just under 0.3, 0.6 and 1.2 s (as floats): the tween
// still ends on that last frame, exactly on its end value, and completes there.
TEST_F(TweenTest, FramesSummingToJustUnderTheLengthStillEndExactlyOnTheEndValue) {
  const std::pair<float, int> cases[] = {{0.3f, 3}, {0.6f, 6}, {1.2f, 12}};
  for (const auto& [seconds, frames] : cases) {
    SCOPED_TRACE(seconds);
    engine::Transform& t = Make("mover");
    bool completed = false;
    Tweens::LocalMoveX(t, 10, seconds).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    h.Frames(frames);
    EXPECT_TRUE(completed);
    // Compared exactly, unlike the halfway values: an end interpolated from a sum just short of
    // the length would miss 10.
    EXPECT_EQ(t.GetLocalPosition().x, 10.0f);
  }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadraticAndLocalXLeavesTheOtherAxesAlone) {
  engine::Transform& t = Make("finger");
  t.SetLocalPosition({200, 7, 3});
  Tweens::LocalMoveX(t, -400, 1.0f);
  h.Frames(5);
  // No ease was set, so this separates the default from linear, which would stand at -100 here
  // instead of 200 - 450 = -250.
  EXPECT_NEAR(t.GetLocalPosition().x, 200 + (-600) * 0.75f, 1e-3);
  EXPECT_EQ(t.GetLocalPosition().y, 7);
  EXPECT_EQ(t.GetLocalPosition().z, 3);
}

TEST_F(TweenTest, CompletionsComeInOrderOfEndTimeThenOfStart) {
  std::vector<std::string> order;
  engine::Transform& a = Make("a");
  engine::Transform& b = Make("b");
  // Started first but ends last, so the order of start alone cannot produce the expected list; the
  // two 0.2 s tweens are the tie that start order settles.
  Tweens::Scale(a, 2.0f, 0.3f).OnComplete([&] { order.push_back("a 0.3"); });
  Tweens::Move(b, {1, 0, 0}, 0.1f).OnComplete([&] { order.push_back("b 0.1"); });
  Tweens::Float([] { return 0.0f; }, [](float) {}, 1, 0.2f).OnComplete([&] { order.push_back("first 0.2"); });
  Tweens::Float([] { return 0.0f; }, [](float) {}, 1, 0.2f).OnComplete([&] { order.push_back("second 0.2"); });
  h.Frames(5);
  EXPECT_EQ(order, (std::vector<std::string>{"b 0.1", "first 0.2", "second 0.2", "a 0.3"}));
  EXPECT_EQ(h.Engine().GetServer<engine::TweenServer>()->Count(), 0u);
}

TEST_F(TweenTest, KilledOrPausedTweensNeverComplete) {
  engine::Transform& t = Make("star");
  int completions = 0;
  Tween killed = Tweens::Scale(t, 1.0f, 0.2f).OnComplete([&] { ++completions; });
  Tween paused = Tweens::LocalMove(t, {5, 0, 0}, 0.3f).OnComplete([&] { ++completions; });
  h.Frames(1);
  killed.Kill();
  paused.Pause();
  EXPECT_FALSE(killed.IsActive());
  EXPECT_TRUE(paused.IsActive());
  EXPECT_FALSE(paused.IsPlaying());
  float heldAt = t.GetLocalPosition().x;
  h.Frames(10);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(t.GetLocalPosition().x, heldAt);
  paused.Play();
  // One frame ran before the pause, so this one brings the tween to 0.2 of its 0.3 s, and the next
  // ends it.
  h.Frames(1);
  EXPECT_TRUE(paused.IsActive()) << "resumes where it paused, one step short of its end";
  h.Frames(1);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(paused.IsActive());

  // Kill with complete jumps to the end and completes once.
  Tween jump = Tweens::LocalMoveX(t, 42, 5.0f).OnComplete([&] { ++completions; });
  jump.Kill(true);
  EXPECT_EQ(t.GetLocalPosition().x, 42);
  EXPECT_EQ(completions, 2);
  h.Frames(60);
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, ATweenDiesWithItsTargetOrItsLink) {
  engine::SceneObject* obj = h.Scene().CreateObject("effect");
  engine::SceneObject* panel = h.Scene().CreateObject("panel");
  int completions = 0, steps = 0;
  Tween own = Tweens::Scale(obj->GetTransform(), 3.0f, 0.5f).OnComplete([&] { ++completions; });
  float value = 0;
  // This tween works through two lambdas and has no object as target, so the link to panel is what
  // ties its life to the scene.
  Tween linked = Tweens::Float([&] { return value; }, [&](float v) { value = v; }, 1, 0.5f)
                     .SetLink(panel)
                     .OnStep([&] { ++steps; })
                     .OnComplete([&] { ++completions; });
  h.Frames(1);
  h.Scene().Destroy(obj);
  h.Scene().Destroy(panel);
  h.Frames(1);  // the destroys land at the end of this frame
  int stepsAtDeath = steps;
  h.Frames(10);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(steps, stepsAtDeath);
  EXPECT_FALSE(own.IsActive());
  EXPECT_FALSE(linked.IsActive());
  own.Kill(true);  // completing a dead tween does nothing
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, RotationTakesTheShortestWay) {
  engine::Transform& t = Make("camera");
  t.SetLocalEulerAngles({0, 350, 0});
  Tweens::LocalRotate(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
  h.Frames(5);
  Vec3 mid = t.GetLocalEulerAngles();
  // The short way from 350 to 10 is +20 degrees and passes 0 at half time. DeltaAngle is used
  // because an angle just under 0 may read as nearly 360.
  EXPECT_NEAR(engine::DeltaAngle(0, mid.y), 0, 0.1) << "went through 180 instead of 0: " << mid.y;
  h.Frames(5);
  EXPECT_NEAR(t.GetLocalEulerAngles().y, 10, 1e-2);

  engine::Transform& w = Make("world");
  Tweens::Rotate(w, {0, -90, 0}, 0.2f);
  h.Frames(2);
  EXPECT_NEAR(engine::DeltaAngle(0, w.GetEulerAngles().y), -90, 1e-2);
}

TEST_F(TweenTest, ScaledTimeDrivesTweensAndCompletionCanStartTheNextLoop) {
  engine::Transform& text = Make("text");
  int pulses = 0;
  // A std::function lets the completion name pulse and start it again. big is captured by value
  // because the parameter is gone once the call returns, before the completion runs.
  std::function<void(bool)> pulse = [&](bool big) {
    Tweens::Scale(text, big ? 1.1f : 1.0f, 0.4f).OnComplete([&, big] {
      ++pulses;
      pulse(!big);
    });
  };
  pulse(true);
  engine::Time::SetTimeScale(0);
  h.Frames(20);
  EXPECT_EQ(pulses, 0);
  EXPECT_EQ(text.GetLocalScale(), Vec3::One());
  engine::Time::SetTimeScale(1);
  // Each loop is 4 frames of steps; a tween started in a completion call steps next frame.
  h.Frames(12);
  EXPECT_EQ(pulses, 3);
  // Twelve frames are three loops of 4, going to 1.1, 1.0 and 1.1 again.
  EXPECT_NEAR(text.GetLocalScale().x, 1.1f, 1e-5);
}

// Uses plain TEST, since the fixture would add the server. The chained calls must still work on
// the handle that comes back.
TEST(TweenWithoutServer, LogsAndNeverRuns) {
  quillo::test::Harness h;
  engine::Transform& t = h.Scene().CreateObject("x")->GetTransform();
  bool completed = false;
  Tween tw = Tweens::LocalMoveX(t, 5, 0.1f).OnComplete([&] { completed = true; });
  h.Frames(20);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_EQ(h.Count(engine::LogLevel::Error, "no TweenServer"), 1);
}

}  // namespace
