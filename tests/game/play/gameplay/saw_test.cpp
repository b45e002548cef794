// The saw on the fixture scene: the pull and its clamp, the launch impulse, the long press,
// the bounce rule, velocity and wind zones, and leaving the view.
#include <cmath>

#include "engine/math/math.h"
#include "engine/physics/physics.h"
#include "game/play/math_handle.h"
#include "level_fixture.h"

namespace proQuillo::test {
namespace {
using engine::Vec2;
using engine::Vec3;


// Drives the saw through pointer scripts, hand-made collisions and real physics steps, then reads
// its state, velocity and the calls recorded by the fixture's services. Pointer tests follow one
// order: build a level, script events from the next frame on, run just enough frames to reach
// them, then check. Bounce tests skip the physics contact: they write the last position and
// velocity into the saw, seed the shared random source and call the collision listener, so the
// result can be computed beside it. A level must be launched, by a pull or by AddForce, before its
// contact handlers respond.
TEST_F(LevelTest, APullFromAnywhereIsClampedAndTheReleaseLaunchesWithThreeTimesTheSquaredPull) {
  struct Case {
    Vec2 drag;          // pixels from the press
    Vec3 pulledTo;      // saw offset from rest while held
    bool launches;
    float speed;        // launch speed for a saw of mass 1
  };
  const Vec2 press{100, 900};  // far from the saw: a pull from anywhere on the screen
  // An empty-spot pull moves the saw 0.005 units a pixel, up to a length of 0.5. So 40 pixels give
  // 0.2 and a speed of 3 x 0.2 x 0.2 = 0.12, while 160 pixels would give 0.8, are cut to 0.5 and
  // launch at 0.75. One pixel is too short to launch.
  for (const Case& c : {Case{{-40, 0}, {-0.2f, 0, 0}, true, 0.12f}, Case{{-60, 0}, {-0.3f, 0, 0}, true, 0.27f},
                        Case{{0, -160}, {0, -0.5f, 0}, true, 0.75f}, Case{{1, 0}, {0.005f, 0, 0}, false, 0}}) {
    SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << "," << c.drag.y);
    BuildLevel(0);
    const Vec3 rest = Saw().m_vecInitPos;
    // Calls made during the level set-up are dropped, so the count below belongs to this pull
    // alone.
    host->calls.clear();
    int f = h.Pointer().Frame() + 1;
    h.Pointer().Press(f, press).Drag(f + 1, f + 4, press + c.drag).Release(f + 6);
    // Five frames cover the press at f and the drags up to f + 4, which leaves the saw still held
    // for the next checks.
    h.Frames(5);
    ExpectNear(SawPos(), rest + c.pulledTo);
    EXPECT_EQ(Saw().m_curState, SawToothState::BeDrawing);
    EXPECT_EQ(host->Count("Shock"), 1) << "the first drag after a level set-up vibrates once";
    h.Frames(2);  // the release
    if (c.launches) {
      Vec3 v = Rig().GetVelocity();
      EXPECT_NEAR(v.Magnitude(), c.speed, 1e-4f);
      ExpectNear(v.Normalized(), (c.pulledTo * -1).Normalized());  // away from the pull
      EXPECT_EQ(Saw().m_curState, SawToothState::Moving);
      EXPECT_TRUE(Rig().GetUseGravity());
      EXPECT_TRUE(Saw().m_movePath->GetBCloseCol());
    } else {
      // A pull too short to launch puts the saw back at rest without giving it any speed.
      ExpectNear(SawPos(), rest);
      ExpectNear(Rig().GetVelocity(), Vec3::Zero());
      EXPECT_FALSE(Rig().GetUseGravity());
      EXPECT_EQ(Saw().m_curState, SawToothState::BeDrawing) << "a short pull leaves the state as it was";
    }
  }
}

TEST_F(LevelTest, OnTheThirdLevelALaunchSchedulesTheHintForAFlightStillGoingTwoSecondsLater) {
  // CurLevel counts from 0, so 2 is the third level; 3 shows that the level after it schedules
  // nothing.
  for (int level : {2, 3}) {
    engine::SettingsStore::Get().SetInt("CurLevel", level);
    hub.CH()->EnterGame();
    BuildLevel(0);
    // On the second pass this has something to prove: the call scheduled by the first launch must
    // be gone by now.
    EXPECT_TRUE(services.delays.empty()) << "a level set-up drops pending delayed calls";
    int f = h.Pointer().Frame() + 1;
    h.Pointer().Press(f, {100, 900}).Drag(f + 1, f + 3, {100, 820}).Release(f + 5);
    h.Frames(6);
    // Comparing with a list of the same length filled with one name checks every entry, however
    // often the panel was hidden. An empty list would pass too, which is why the next check is
    // needed.
    EXPECT_EQ(services.hidden, std::vector<std::string>(services.hidden.size(), "PanelGuidance1"));
    EXPECT_FALSE(services.hidden.empty()) << "a press hides the launch hint";
    if (level == 3) {
      EXPECT_TRUE(services.delays.empty());
      continue;
    }
    ASSERT_EQ(services.delays.size(), 1u);
    EXPECT_EQ(services.delays[0].seconds, 2);
    // The callback is run by hand instead of waiting two seconds. Running it again after StopGame
    // shows that it looks at the saw's state when it fires, not when it was scheduled.
    services.delays[0].callback();
    EXPECT_EQ(services.shown, std::vector<std::string>{"PanelGuidance1"});
    Saw().StopGame();
    services.delays[0].callback();
    EXPECT_EQ(services.shown.size(), 1u) << "a stopped saw gets no hint";
  }
}

TEST_F(LevelTest, AGrabbedSawFollowsThePointerAndAfterALaunchOnlyAGrabCanPull) {
  BuildLevel(0);
  const Vec3 rest = Saw().m_vecInitPos;
  int f = h.Pointer().Frame() + 1;
  // The press lands on the saw itself, so the saw must end under the pointer. This offset is about
  // 0.22 long, inside the 0.5 limit, and so is not clamped.
  h.Pointer().Press(f, Pixel(rest)).Drag(f + 1, f + 3, Pixel(rest + Vec3(0.1f, -0.2f, 0)));
  h.Frames(4);
  ExpectNear(SawPos(), rest + Vec3(0.1f, -0.2f, 0), 2e-3f);
  h.Pointer().Drag(f + 4, f + 6, Pixel(rest + Vec3(0, -1, 0))).Release(f + 8);
  h.Frames(3);
  ExpectNear(SawPos(), rest + Vec3(0, -0.5f, 0), 2e-3f);
  h.Frames(2);
  // The clamped pull of 0.5 gives 3 x 0.25 = 0.75 upwards. A position error of 0.002 changes that
  // by about 6 x 0.5 x 0.002 = 0.006, which the tolerance covers.
  EXPECT_NEAR(Rig().GetVelocity().y, 0.75f, 1e-2f);
  EXPECT_TRUE(Saw().m_bIsClickEmpty);

  // A pull from an empty spot now moves nothing.
  Vec3 flying = SawPos();
  // The saw is stopped first so that its own flight cannot move it; any displacement would then
  // come from the pull.
  Saw().StopGame();
  f = h.Pointer().Frame() + 1;
  h.Pointer().Press(f, {100, 900}).Drag(f + 1, f + 3, {50, 850}).Release(f + 5);
  h.Frames(6);
  ExpectNear(SawPos(), flying);
  EXPECT_EQ(Saw().m_curState, SawToothState::Stop);
}

TEST_F(LevelTest, NoPointerInputReachesTheSawWhileTheGameIsStoppedOrThePanelIsClosed) {
  BuildLevel(0);
  const Vec3 rest = Saw().m_vecInitPos;
  for (int round = 0; round < 2; ++round) {
    // Each round closes one gate only. The game state is set back to Runtime at the end of the
    // first round, so in the second the panel flag alone has to block the input.
    if (round == 0) MainManager::Instance().SetGameState(GameState::Stop);
    else Saw().SetBInPanelMain(false);
    int f = h.Pointer().Frame() + 1;
    h.Pointer().Press(f, {100, 900}).Drag(f + 1, f + 3, {60, 900}).Release(f + 5);
    h.Frames(6);
    ExpectNear(SawPos(), rest);
    // Even a pull too short to launch would have changed the state to BeDrawing, so Init shows
    // that the drag never arrived.
    EXPECT_EQ(Saw().m_curState, SawToothState::Init);
    MainManager::Instance().SetGameState(GameState::Runtime);
  }
}

TEST_F(LevelTest, ALongPressTakesTheHorizontalSpeedOnceAHoldAndTheNextWallGivesItBack) {
  BuildLevel(1);
  int f = h.Pointer().Frame() + 1;
  h.Pointer().Press(f, {100, 900}).Drag(f + 1, f + 3, {40, 840}).Release(f + 5);
  h.Frames(6);
  ASSERT_EQ(Saw().m_curState, SawToothState::Moving);
  // The pull of (-0.3, -0.3) is about 0.42 long and launches at 3 x 0.18 = 0.54, of which about
  // 0.38 is horizontal. That is well clear of zero, so losing it later is easy to see.
  float vx = Rig().GetVelocity().x;
  ASSERT_GT(vx, 0.1f);

  // A hold of 0.15 s is not a long press.
  f = h.Pointer().Frame() + 1;
  h.Pointer().Press(f, {300, 200}).Release(f + 9);
  h.Frames(10);
  EXPECT_NEAR(Rig().GetVelocity().x, vx, 1e-4f);
  // Nothing is stored either; a stored value would be handed back at the next wall.
  EXPECT_EQ(Saw().m_velX, 0);

  // A hold of 0.3 s: the saw falls straight down, once, with the blade lit.
  f = h.Pointer().Frame() + 1;
  h.Pointer().Press(f, {300, 200});
  // The press frame and fifteen more make about 0.25 s at 60 frames a second, so the long press
  // has already taken effect while the pointer is still down.
  h.Frames(16);
  EXPECT_EQ(Rig().GetVelocity().x, 0);
  EXPECT_NEAR(Saw().m_velX, vx, 1e-4f);
  EXPECT_EQ(Saw().m_matSawTooth->color, Saw().m_colSelect);
  // A new horizontal speed is given during the same hold. It has to survive the next frames, or
  // the saw could never regain sideways speed while the pointer stays down.
  Rig().SetVelocity({0.5f, Rig().GetVelocity().y, 0});
  h.Frames(4);
  EXPECT_EQ(Rig().GetVelocity().x, 0.5f) << "one slow-down per hold";
  h.Pointer().Release(h.Pointer().Frame() + 1);
  h.Frames(1);
  EXPECT_EQ(Saw().m_matSawTooth->color, Saw().m_colNormal);

  // The next hold slows it again and keeps the speed it found.
  f = h.Pointer().Frame() + 1;
  h.Pointer().Press(f, {300, 200}).Release(f + 17);
  h.Frames(18);
  EXPECT_EQ(Rig().GetVelocity().x, 0);
  // The stored speed is replaced, not summed: adding to the earlier vx would give more than 0.6.
  EXPECT_NEAR(Saw().m_velX, 0.5f, 1e-4f);

  // The wall bounce hands the stored horizontal speed back.
  engine::SceneObject* wall = h.Scene().Find("RightWall");
  engine::Collision hit;
  hit.gameObject = wall;
  hit.contacts.push_back({});
  // The contact lies straight below the last position, so the normal is (0, 1, 0) even though the
  // object is a side wall; the normal comes from these two points.
  hit.contacts[0].point = SawPos() + Vec3(0, -0.2f, 0);
  Saw().m_lastSawPos = SawPos();
  Saw().m_lastVelDir = {0, -3, 0};
  static_cast<engine::CollisionListener&>(*Saw().m_monBe).OnCollisionEnter(hit);
  // The stored speed replaces the bounce's own x. The random turn of a vertical bounce at speed 6
  // can leave up to about 0.1 there, and adding the two would miss this tolerance.
  EXPECT_NEAR(Rig().GetVelocity().x, 0.5f, 1e-5f);
  EXPECT_EQ(Saw().m_velX, 0);
}

TEST_F(LevelTest, ALevelSetUpForgetsWhatTheLastFlightLeft) {
  BuildLevel(1);
  Saw().m_velX = 2.5f;  // a long press took this much horizontal speed away
  Saw().m_bIsInLongPress = Saw().m_bIsHadSlowDown = true;
  // A count of 4 on RightWall would make the next hit on it a wide turn, so both the count and the
  // remembered wall must be cleared.
  Saw().lianxu = 4;
  Saw().lastColObj = h.Scene().Find("RightWall");
  BuildLevel(1);
  EXPECT_EQ(Saw().m_velX, 0);
  EXPECT_FALSE(Saw().m_bIsInLongPress);
  EXPECT_FALSE(Saw().m_bIsHadSlowDown);
  EXPECT_EQ(Saw().lianxu, 0);
  EXPECT_FALSE(Saw().lastColObj);
}

// The bounce rule on a recorded flight, with the contact given: reflection about the normal
// from the contact to the last recorded position, speed clamped to 6..12, a turn of up to one
// degree, a lift for flat bounces, and an escape when an obstacle on layer 14 is too close.
TEST_F(LevelTest, AWallBounceReflectsClampsTurnsAndLifts) {
  BuildLevel(1);
  Saw().AddForce(Vec3::Zero(), 0);  // launched: the contact handlers are on
  engine::SceneObject* wall = h.Scene().Find("RightWall");
  ASSERT_NE(wall, nullptr);
  struct Case {
    const char* name;
    // P is the last recorded position, C the contact point and V the last recorded velocity; the
    // normal runs from C to P.
    Vec3 P, C, V;
    float speed;
    const char* lift;  // "up": to (x, y + 0.5) normalised; "none"
    bool escape;       // a layer-14 obstacle within 0.5 along the bounce
  };
  // The y values sit on both sides of the 0.2 lift limit: 0.3015 beside 3 normalises to 0.1 and
  // 0.7746 to 0.25. A turn of one degree shifts y by less than 0.018, so no draw can carry a case
  // across the limit. Speeds 3 and 20 clamp to 6 and 12, and 8 passes unchanged.
  const Case cases[] = {
      {"flat, slow", {1.5f, 0, 0}, {2, 0, 0}, {3, 0, 0}, 6, "up", false},
      {"flat, fast", {1.5f, 0, 0}, {2, 0, 0}, {20, 0, 0}, 12, "up", false},
      {"y 0.1", {1.5f, 0, 0}, {2, 0, 0}, {3, 0.3015f, 0}, 6, "up", false},
      {"y -0.1", {1.5f, 0, 0}, {2, 0, 0}, {3, -0.3015f, 0}, 6, "up", false},
      {"y 0.25", {1.5f, 0, 0}, {2, 0, 0}, {3, 0.7746f, 0}, 6, "none", false},
      {"y -0.25", {1.5f, 0, 0}, {2, 0, 0}, {3, -0.7746f, 0}, 6, "none", false},
      {"steep, 8", {0, 0.5f, 0}, {0, 0, 0}, {4.8f, -6.4f, 0}, 8, "none", false},
      {"close wall", {1.8f, 0, 0}, {1.8f, -0.3f, 0}, {3, -1, 0}, 6, "none", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t seed = 77;
    random.Seed(seed);
    // A second generator with the same seed foretells the angle, provided the bounce makes its
    // turn with the first draw. An extra draw before it would break the prediction.
    engine::Random probe(seed);
    float a = probe.Range(-1.0f, 1.0f);
    Saw().m_lastSawPos = c.P;
    Saw().m_lastVelDir = c.V;
    // All eight cases hit the same wall. Without clearing the streak, the fifth would count as a
    // fifth straight hit and turn by up to five degrees.
    Saw().lastColObj = nullptr;
    Saw().lianxu = 0;
    engine::Collision hit;
    hit.gameObject = wall;
    hit.contacts.push_back({});
    hit.contacts[0].point = c.C;
    static_cast<engine::CollisionListener&>(*Saw().m_monBe).OnCollisionEnter(hit);

    Vec3 n = (c.P - c.C).Normalized();
    Vec3 r = engine::Reflect(c.V, n);
    Vec3 e = MathHandle::RotaFormCenterXY(a, r.Normalized()).Normalized();
    if (std::string(c.lift) == "up") {
      ASSERT_TRUE(std::fabs(e.y) <= 0.2f);
      // The lift is added before normalising, so the direction changes but not the speed: (-1, 0)
      // becomes (-1, 0.5), about (-0.89, 0.45). A bounce falling at y = -0.1 is turned upwards as
      // well.
      e = (e + Vec3(0, 0.5f, 0)).Normalized();
    } else if (!c.escape) {
      ASSERT_GT(std::fabs(e.y), 0.2f);
    }
    // The escape ignores the reflection and takes the direction of P - V: (1.8, 0) - (3, -1) =
    // (-1.2, 1), scaled to speed 6, about (-4.61, 3.84).
    Vec3 expected = c.escape ? (c.P - c.V).Normalized() * c.speed : e * c.speed;
    ExpectNear(Rig().GetVelocity(), expected, 1e-3f);
    EXPECT_NEAR(Rig().GetVelocity().Magnitude(), c.speed, 1e-3f);
    // The bounce also puts the saw back at its last recorded position; the test never moved it
    // there.
    ExpectNear(SawPos(), c.P);
    EXPECT_FALSE(services.effects.empty());
    ASSERT_TRUE(services.lastEffect);
    EXPECT_EQ(services.lastEffect->GetName(), "Hit");
    ExpectNear(services.lastEffect->GetTransform().GetLocalScale(), {0.5f, 0.5f, 0.5f});
    ExpectNear(services.lastEffect->GetTransform().GetPosition(), c.C);
  }
  EXPECT_EQ(std::count(services.sounds.begin(), services.sounds.end(), 1), 8) << "the wall sound on every hit";
}

TEST_F(LevelTest, TheFifthStraightHitOnOneWallTurnsWiderThanTheFirstFour) {
  BuildLevel(1);
  Saw().AddForce(Vec3::Zero(), 0);
  engine::SceneObject* wall = h.Scene().Find("RightWall");
  engine::SceneObject* other = h.Scene().CreateObject("OtherWall");
  other->SetTag("wall");
  auto bounce = [&](engine::SceneObject* o, uint32_t seed) {
    // Reseeding before each hit gives every bounce the same draw, so a change in the turn can only
    // come from the streak.
    random.Seed(seed);
    Saw().m_lastSawPos = {0, 1, 0};
    Saw().m_lastVelDir = {3, -4, 0};  // steep on a floor: never lifted
    engine::Collision hit;
    hit.gameObject = o;
    hit.contacts.push_back({});
    hit.contacts[0].point = {0, 0, 0};
    static_cast<engine::CollisionListener&>(*Saw().m_monBe).OnCollisionEnter(hit);
    // The reflection of (3, -4) on a floor is (3, 4), and the angle from it to the new velocity is
    // the turn alone; clamping the speed from 5 to 6 does not affect it.
    Vec3 r = engine::Reflect(Vec3(3, -4, 0), {0, 1, 0});
    return engine::SignedAngle(r.xy(), Rig().GetVelocity().xy());
  };
  // A seed whose draw is far from the middle, so that the wide turn shows beyond one degree.
  uint32_t seed = 5;
  engine::Random probe(seed);
  float u = (probe.Range(-1.0f, 1.0f) + 1) / 2;
  // With u more than 0.2 from the middle the wide turn exceeds 2 degrees, while a narrow one stays
  // within 1. For u = 0.9 they are 4 and 0.8.
  ASSERT_GT(std::fabs(u - 0.5f), 0.2f);

  // Hitting another wall first makes the next hit on this one the start of a new streak.
  bounce(other, seed);
  for (int hitNo = 1; hitNo <= 6; ++hitNo) {
    float turn = bounce(wall, seed);
    bool wide = hitNo >= 5;
    float expected = wide ? -5 + 10 * u : -1 + 2 * u;
    EXPECT_NEAR(turn, expected, 1e-2f) << "hit " << hitNo;
  }
  // The first hit on a wall sets the count to 0 and each repeat adds one, so six hits leave 5 and
  // the wide turn begins at a count of 4.
  EXPECT_EQ(Saw().lianxu, 5);
  bounce(other, seed);
  EXPECT_EQ(Saw().lianxu, 0);
}

TEST_F(LevelTest, VelocityZonesRedirectAndWindZonesPush) {
  BuildLevel(1);
  Saw().AddForce(Vec3::Zero(), 0);
  auto* physics = h.Engine().GetServer<engine::PhysicsServer>();

  Rig().SetPosition({-1.5f, 3, 0});
  Rig().SetVelocity({2, 0, 0});
  h.Frames(6);
  Vec3 v = Rig().GetVelocity();
  ExpectNear(v.Normalized(), Vec3(1, 1, 0).Normalized(), 1e-3f);
  EXPECT_GT(v.Magnitude(), 2.0f) << "the zone adds a little speed";
  EXPECT_TRUE(std::find(services.sounds.begin(), services.sounds.end(), 2) == services.sounds.end());

  Rig().SetPosition({-1.5f, -4, 0});
  // The speed left by the velocity zone is cleared and gravity is off, so the wind is the only
  // thing that can change the velocity.
  Rig().SetVelocity({0, 0, 0});
  Rig().SetUseGravity(false);
  // Once inside, every physics step adds the force's share: 2 x 0.02 s for a mass of 1.
  std::vector<float> perStep;
  uint64_t seen = physics->StepCount();
  float last = Rig().GetVelocity().x;
  for (int frame = 0; frame < 12; ++frame) {
    h.Frames(1);
    // Frames last 1/60 s and physics steps 0.02 s, so some frames run no step. They are skipped,
    // or they would add zero gains to the list.
    if (physics->StepCount() == seen) continue;
    ASSERT_EQ(physics->StepCount(), seen + 1);
    seen = physics->StepCount();
    perStep.push_back(Rig().GetVelocity().x - last);
    last = Rig().GetVelocity().x;
  }
  ASSERT_GE(perStep.size(), 6u);
  // The first three steps are not judged, which leaves room for entering the zone.
  for (size_t i = 3; i < perStep.size(); ++i) EXPECT_NEAR(perStep[i], 2 * 0.02f, 1e-4f) << "step " << i;
  EXPECT_NEAR(Rig().GetVelocity().y, 0, 1e-4f);
  EXPECT_EQ(std::count(services.sounds.begin(), services.sounds.end(), 2), 1) << "the wind sound on entering";
}

TEST_F(LevelTest, LeavingTheViewEndsTheLevelOnceAndStopsTheSaw) {
  BuildLevel(1);
  // The corner is taken 10 units from the camera with a half view angle of 30 degrees: y is -5.77,
  // and x is that times 540/1124, about -2.77.
  ExpectNear(Saw().m_vecPos1, {-10 * std::tan(engine::kDeg2Rad * 30) * 540 / 1124, -10 * std::tan(engine::kDeg2Rad * 30), 0},
             1e-3f);
  EXPECT_NEAR(Saw().m_vecPos4.y, -Saw().m_vecPos1.y, 1e-4f);
  int f = h.Pointer().Frame() + 1;
  h.Pointer().Press(f, {300, 900}).Drag(f + 1, f + 3, {400, 900}).Release(f + 5);  // launch left
  h.Frames(6);
  ASSERT_EQ(Saw().m_curState, SawToothState::Moving);
  h.ClearLogs();
  Rig().SetVelocity({-20, 0, 0});
  // At 20 units a second the saw is far past the edge long before the second is over. The many
  // frames that follow would show up as extra entries if the end were reported more than once.
  h.Seconds(1);
  EXPECT_EQ(Saw().m_curState, SawToothState::Stop);
  ExpectNear(Rig().GetVelocity(), Vec3::Zero());
  EXPECT_FALSE(Rig().GetUseGravity());
  EXPECT_LT(SawPos().x, Saw().m_vecPos1.x);
  EXPECT_EQ(hub.outOfView, std::vector<StarLevel>{StarLevel::Default}) << "the level is ended once";
}

}  // namespace
}  // namespace proQuillo::test
