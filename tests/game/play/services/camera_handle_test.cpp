// The camera service on a real main camera, with tweens advanced by the frame loop (60
// frames a second).
#include <gtest/gtest.h>

#include "services_fixture.h"

namespace proQuillo::test {
namespace {

using CameraTest = ServicesTest;

engine::Transform& Cam(engine::Camera* c) { return c->GetTransform(); }

// Distance picks the path: a target 0.25 away is reached within the call, one a full unit away
// takes a tween.
TEST_F(CameraTest, ANearTargetIsJumpedToAFarOneTweenedAndASecondRequestMeanwhileIgnored) {
  ToolsManager& t = tools();
  Cam(camera).SetPosition({0, 0, 0});
  t.SetCamera({0.25f, 0, 0});
  EXPECT_EQ(Cam(camera).GetPosition(), (engine::Vec3{0.25f, 0, 0}));
  EXPECT_FALSE(t.CaH->IsMoveing());

  t.SetCamera({1.25f, 0, 0});
  EXPECT_TRUE(t.CaH->IsMoveing());
  // The checks at 0.1 s and 0.25 s bracket the tween: it must still be under way at the first and
  // finished by the second.
  h.Seconds(0.1f);
  float midway = Cam(camera).GetPosition().x;
  EXPECT_GT(midway, 0.25f);
  EXPECT_LT(midway, 1.25f);
  // Had this request been queued or accepted, the camera would be heading for x = -5 when the
  // position is checked next.
  t.SetCamera({-5, 0, 0});  // ignored while the move runs
  h.Seconds(0.15f);
  EXPECT_NEAR(engine::Distance(Cam(camera).GetPosition(), {1.25f, 0, 0}), 0, 1e-4f);
  EXPECT_FALSE(t.CaH->IsMoveing());
  EXPECT_EQ(t.GetCameraPos(), Cam(camera).GetPosition());
}

// Moves and turns share one guard, so while the first move runs both a move and a turn are
// refused, and a refused request's callback is not kept for later.
TEST_F(CameraTest, ATweenedMoveCompletesOnceAndARequestDuringItIsDroppedWithItsCallback) {
  ToolsManager& t = tools();
  int done = 0, dropped = 0;
  // Position and rotation run side by side for 0.5 s, yet the callback comes once for the pair.
  t.SetAnimCamera2({0, 5, 0}, 0.5f, {10, 0, 0}, [&] { ++done; });
  t.SetAnimCamera({9, 9, 9}, 0.1f, [&] { ++dropped; });
  t.AnimSetToRota({0, 45, 0}, 0.1f, [&] { ++dropped; });
  h.Seconds(0.6f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(dropped, 0);
  EXPECT_NEAR(engine::Distance(Cam(camera).GetPosition(), {0, 5, 0}), 0, 1e-4f);
  EXPECT_NEAR(Cam(camera).GetEulerAngles().x, 10, 1e-2f);

  t.AnimSetToRota({0, 45, 0}, 0.2f, [&] { ++done; });  // free again
  h.Seconds(0.3f);
  EXPECT_EQ(done, 2);
  EXPECT_NEAR(Cam(camera).GetEulerAngles().y, 45, 1e-2f);
}

// A mandatory set ends the running move: its callback never comes, the guard is cleared,
// and the turn that ran beside it no longer turns the camera.
TEST_F(CameraTest, AMandatorySetEndsTheRunningMoveAndItsTurn) {
  ToolsManager& t = tools();
  int done = 0;
  t.SetAnimCamera2({0, 5, 0}, 1.0f, {0, 90, 0}, [&] { ++done; });
  h.Seconds(0.2f);
  // Both halves are overridden in mid-run. If the old turn were left alive, it would go on towards
  // a yaw of 90 and overwrite the angles set here.
  t.SetMandatoryCameraRota({20, 0, 0});
  t.SetMandatoryCamera({3, 0, 0});
  EXPECT_FALSE(t.CaH->IsMoveing());
  // With the 0.2 s before, this passes the old move's full second, so a late callback or a
  // leftover tween would have shown by now.
  h.Seconds(1.2f);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Cam(camera).GetPosition(), (engine::Vec3{3, 0, 0}));
  EXPECT_NEAR(Cam(camera).GetEulerAngles().x, 20, 1e-2f);
  EXPECT_NEAR(Cam(camera).GetEulerAngles().y, 0, 1e-2f);

  t.SetAnimCamera({0, 0, 1}, 0.1f, [&] { ++done; });  // the guard is free
  h.Seconds(0.2f);
  EXPECT_EQ(done, 1);
}

// The change is added to the present tilt and the sum is clamped: 30 + 5 = 35 is held at 33, and 0
// - 10 = -10 at 0.
TEST_F(CameraTest, TheTiltIsHeldWithinZeroAndThirtyThreeDegrees) {
  struct Case {
    float start, by, expected;
  };
  for (Case c : {Case{0, 40, 33}, Case{0, -10, 0}, Case{10, 5, 15}, Case{30, 5, 33}}) {
    SCOPED_TRACE(c.by);
    // The start has a yaw of 30 and a roll of 7 so that the checks can tell them apart: the tilt
    // resets the yaw and keeps the roll. The 99s passed in the next call have no effect.
    tools().SetMandatoryCameraRota({c.start, 30, 7});
    tools().ThirdPersonCameraRota({c.by, 99, 99});
    h.Seconds(0.2f);
    engine::Vec3 e = Cam(camera).GetLocalEulerAngles();
    EXPECT_NEAR(e.x, c.expected, 1e-2f);
    EXPECT_NEAR(e.y, 0, 1e-2f);  // the yaw goes to 0
    EXPECT_NEAR(e.z, 7, 1e-2f);
  }
}

// A tilt that cuts a move short must not leave the guard set for ever.
TEST_F(CameraTest, ATiltDuringAMoveLeavesLaterMovesPossible) {
  ToolsManager& t = tools();
  // A null callback is accepted for a move that nobody waits for.
  t.SetAnimCamera({0, 0, 10}, 1.0f, nullptr);
  h.Seconds(0.1f);
  t.ThirdPersonCameraRota({5, 0, 0});
  h.Seconds(0.2f);
  EXPECT_FALSE(t.CaH->IsMoveing());
  int done = 0;
  t.SetAnimCamera({1, 1, 1}, 0.1f, [&] { ++done; });
  h.Seconds(0.2f);
  EXPECT_EQ(done, 1);
}

// Level n takes entry n - 1. With two colours, level 3 has no entry and leaves the background
// alone, while level 2 gives the second colour, green.
TEST_F(CameraTest, TheLevelClearColourComesFromTheListOnlyWhenItIsLongEnough) {
  CameraHandle& cam = *tools().CaH;
  engine::Color before = camera->backgroundColor;
  cam.SetCameraBgColor(3);  // two colours in the list
  EXPECT_EQ(camera->backgroundColor, before);
  cam.SetCameraBgColor(2);
  EXPECT_EQ(camera->backgroundColor, (engine::Color{0, 1, 0, 1}));

  refs.defaultHouseBgColor.push_back({0, 0, 1, 1});
  // The services get the references in SetUpTools, so the longer list is handed over by running it
  // again.
  SetUpTools();
  tools().CaH->SetCameraBgColor(3);
  EXPECT_EQ(camera->backgroundColor, (engine::Color{0, 0, 1, 1}));
  tools().CaH->SetCameraBgColor(0);  // levels count from 1
  EXPECT_EQ(camera->backgroundColor, (engine::Color{0, 0, 1, 1}));
}

TEST_F(CameraTest, TheFieldOfViewTweensToItsValueAndAnEqualValueStartsNothing) {
  ToolsManager& t = tools();
  camera->fieldOfView = 60;
  // Counting tweens shows that no tween is started for an equal value, which reading the field of
  // view alone could not.
  size_t before = tweens->Count();
  t.SetFieldOfView(60, 1);
  EXPECT_EQ(tweens->Count(), before);
  t.SetFieldOfView(40, 0.5f);
  h.Seconds(0.25f);
  EXPECT_GT(t.GetFieldOfView(), 40);
  EXPECT_LT(t.GetFieldOfView(), 60);
  EXPECT_FALSE(t.CaH->IsMoveing());  // not a move
  h.Seconds(0.3f);
  EXPECT_EQ(t.GetFieldOfView(), 40);
}

TEST_F(CameraTest, SmoothingStepsAndDirectSettings) {
  ToolsManager& t = tools();
  CameraHandle& cam = *t.CaH;
  Cam(camera).SetPosition({0, 0, 0});
  // This overload takes only a target and makes one smoothing step for each call: 5% of the 10
  // units, so x becomes 0.5 without a frame passing.
  t.SetAnimCamera2(engine::Vec3{10, 0, 0});
  EXPECT_NEAR(Cam(camera).GetPosition().x, 0.5f, 1e-5f);
  EXPECT_EQ(cam.m_v3TargetPos, (engine::Vec3{10, 0, 0}));

  cam.SetDefault();
  EXPECT_EQ(Cam(camera).GetPosition(), (engine::Vec3{0, 0, -10}));
  t.SetCameraDepth(3);
  t.SetCamProjection(true);
  t.SetClearFlags(2);
  EXPECT_EQ(camera->depth, 3);
  EXPECT_TRUE(camera->orthographic);
  EXPECT_EQ(camera->clearFlags, 2);
  t.SwitchCameraEnable(false);
  EXPECT_FALSE(camera->IsEnabled());

  engine::SceneObject* rig = h.Scene().CreateObject("Rig");
  rig->GetTransform().SetPosition({0, 100, 0});
  // Parenting keeps the world position, so under a rig at y = 100 the camera's local y becomes
  // -100. The local position set afterwards counts from the rig: 100 + 1 = 101.
  t.SetCameraParent(&rig->GetTransform());
  EXPECT_EQ(Cam(camera).GetParent(), &rig->GetTransform());
  EXPECT_EQ(Cam(camera).GetPosition(), (engine::Vec3{0, 0, -10}));  // stays where it was
  t.SetMandatoryCameraLocalPos({0, 1, 0});
  EXPECT_NEAR(Cam(camera).GetPosition().y, 101, 1e-4f);
}

// Without a main camera every operation does nothing and reads give zeros.
TEST_F(CameraTest, WithoutACameraEverythingIsANoOp) {
  h.Scene().Destroy(&camera->GetObject());
  h.Frames(1);
  // The services are made again after the camera has gone, so they start without one.
  SetUpTools();
  ToolsManager& t = tools();
  int done = 0;
  t.SetCamera({5, 5, 5});
  t.SetAnimCamera({1, 1, 1}, 0.1f, [&] { ++done; });
  t.ThirdPersonCameraRota({5, 0, 0});
  t.SetFieldOfView(30, 0.1f);
  t.CaH->SetDefault();
  h.Seconds(0.2f);
  // A callback is not run when there is no camera, so a caller must not count on it to continue.
  EXPECT_EQ(done, 0);
  EXPECT_EQ(t.GetCameraPos(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(t.GetFieldOfView(), 0);
  EXPECT_FALSE(t.CaH->IsMoveing());
}

}  // namespace
}  // namespace proQuillo::test
