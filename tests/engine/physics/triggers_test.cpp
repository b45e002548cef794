// Notifications: trigger and collision enter, stay and exit across steps, leaving the world
// while touching, which pairs meet at all, the layer matrix, and contact points.
#include "physics_fixture.h"

namespace quillo::test {
namespace {

using engine::Rigidbody;
using engine::SceneObject;

TEST_F(PhysicsTest, BallCrossingAZoneGetsEnterThenOneStayPerStepThenExitOnBothSides) {
  SceneObject* zone = Box("Zone", {0, 0, 0}, {1, 1, 1}, true);
  auto* zoneRec = zone->AddComponent<Recorder>();
  Rigidbody* ball = Ball("Saw", {-2, 0, 0}, 0.25f);
  auto* ballRec = ball->GetObject().AddComponent<Recorder>();
  ball->SetVelocity({5, 0, 0});  // 0.1 per step
  // At 0.1 per step the ball goes from x = -2 to about 2, far enough past the zone for the exit to
  // be among the entries.
  Steps(40);

  // Overlap while |x| < 0.75: the centre passes x = -0.7 .. 0.7, 15 steps of touching.
  EXPECT_EQ(ballRec->Story(), (std::vector<std::string>{"TriggerEnter Zone", "TriggerStay Zone x14", "TriggerExit Zone"}));
  EXPECT_EQ(zoneRec->Story(), (std::vector<std::string>{"TriggerEnter Saw", "TriggerStay Saw x14", "TriggerExit Saw"}));
  for (size_t i = 1; i < ballRec->entries.size(); ++i)
    EXPECT_EQ(ballRec->entries[i].step, ballRec->entries[i - 1].step + 1) << "one notification per step, no gaps";
  EXPECT_FLOAT_EQ(ball->GetVelocity().x, 5) << "a trigger does not push";
}

// One scene serves all four cases, so each round builds its own zone and ball and removes them
// before the next. Every case starts from an overlap already under way.
TEST_F(PhysicsTest, LeavingTheWorldWhileInsideAZoneGivesThePartnerOneExitAtOnce) {
  enum class How { DeactivateZone, DestroyZone, DisableZoneCollider, DeactivateBall };
  for (How how : {How::DeactivateZone, How::DestroyZone, How::DisableZoneCollider, How::DeactivateBall}) {
    SCOPED_TRACE("case " + std::to_string(static_cast<int>(how)));
    SceneObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* zoneRec = zone->AddComponent<Recorder>();
    Rigidbody* ball = Ball("Saw", {0, 0, 0}, 0.25f);
    auto* ballRec = ball->GetObject().AddComponent<Recorder>();
    // The first step brings the enter, the next two a stay each.
    Steps(3);
    ASSERT_EQ(ballRec->Story(), (std::vector<std::string>{"TriggerEnter Zone", "TriggerStay Zone x2"}));

    Recorder* stays = how == How::DeactivateBall ? zoneRec : ballRec;   // the side that stays
    Recorder* leaves = how == How::DeactivateBall ? ballRec : zoneRec;
    // The staying side's entries carry the name of the object that left, so this must be the
    // opposite of the side picked for stays.
    std::string leaving = how == How::DeactivateBall ? "Saw" : "Zone";
    switch (how) {
      case How::DeactivateZone: zone->SetActive(false); break;
      case How::DestroyZone: h.Scene().Destroy(zone); Steps(1); break;  // gone at the end of the frame
      case How::DisableZoneCollider: zone->GetComponent<engine::Collider>()->SetEnabled(false); break;
      case How::DeactivateBall: ball->GetObject().SetActive(false); break;
    }
    // Except for DestroyZone, no step has run since the change, so the exit must have been
    // delivered inside the SetActive or SetEnabled call itself.
    EXPECT_EQ(stays->entries.back().what, "TriggerExit " + leaving);
    EXPECT_EQ(stays->Count("TriggerExit " + leaving), 1);
    size_t heard = stays->entries.size();
    Steps(5);
    EXPECT_EQ(stays->entries.size(), heard) << "nothing more once the partner is gone";
    // In the DestroyZone case the zone and its recorder are gone by now, so neither zone nor,
    // through leaves, zoneRec may be touched again.
    if (how != How::DestroyZone) {
      EXPECT_EQ(leaves->Count("TriggerExit Zone") + leaves->Count("TriggerExit Saw"), 0) << "the side that left hears nothing";
      // Coming back starts a new overlap.
      if (how == How::DisableZoneCollider) zone->GetComponent<engine::Collider>()->SetEnabled(true);
      else if (how == How::DeactivateZone) zone->SetActive(true);
      else ball->GetObject().SetActive(true);
      // The return is noticed by the next step, unlike the exit, and counts as an enter and not as
      // a stay because the old overlap ended.
      Steps(1);
      EXPECT_EQ(stays->entries.back().what, "TriggerEnter " + leaving);
      h.Scene().Destroy(zone);
    }
    // The ball goes in every case, the zone above only if it still exists. The step lets both
    // removals finish; a leftover zone at the origin would add its own entries to the next round.
    h.Scene().Destroy(&ball->GetObject());
    Steps(1);
  }
}

// Puts each pair of kinds into overlap for one step and checks what the first object hears. As the
// table has it, two objects without a rigidbody never meet, and two kinematic ones do not either.
// A kinematic trigger does meet static objects, whereas a kinematic solid needs a dynamic partner.
TEST_F(PhysicsTest, PairsMeetOnlyWhenSomethingCanMove) {
  enum Kind { StaticSolid, StaticTrigger, KinematicTrigger, DynamicSolid, KinematicSolid };
  struct Case {
    Kind first, second;
    const char* expect;  // what the first side hears on its first step, or "" for nothing
  };
  const Case cases[] = {
      {StaticTrigger, StaticSolid, ""},
      {StaticSolid, StaticSolid, ""},
      {KinematicTrigger, StaticSolid, "TriggerEnter B"},  // a preview dot on a wall
      {KinematicTrigger, StaticTrigger, "TriggerEnter B"},
      {StaticTrigger, DynamicSolid, "TriggerEnter B"},
      {KinematicSolid, StaticSolid, ""},
      {KinematicSolid, DynamicSolid, "CollisionEnter B"},
      {KinematicTrigger, KinematicTrigger, ""},  // two preview dots
      {KinematicTrigger, KinematicSolid, ""},
      {KinematicTrigger, DynamicSolid, "TriggerEnter B"},
  };
  auto make = [&](const std::string& name, Kind kind, Vec3 at) {
    SceneObject* o = h.Scene().CreateObject(name);
    o->GetTransform().SetPosition(at);
    // The static kinds are static just by having no Rigidbody.
    if (kind == KinematicTrigger || kind == DynamicSolid || kind == KinematicSolid) {
      auto* rb = o->AddComponent<Rigidbody>();
      rb->SetUseGravity(false);
      // The condition above lets three kinds in, and of these only DynamicSolid is left
      // non-kinematic.
      rb->SetIsKinematic(kind != DynamicSolid);
    }
    auto* sphere = o->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.5f);
    sphere->SetIsTrigger(kind == StaticTrigger || kind == KinematicTrigger);
    return o;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kinds " + std::to_string(c.first) + " and " + std::to_string(c.second));
    SceneObject* a = make("A", c.first, {0, 0, 0});
    // Two spheres of radius 0.5 with centres 0.6 apart overlap by 0.4, so a silent pair is silent
    // because of its kinds and not because of a gap.
    SceneObject* b = make("B", c.second, {0.6f, 0, 0});
    auto* rec = a->AddComponent<Recorder>();
    // A single step allows an enter but no stay yet, which is why exactly one entry is expected.
    Steps(1);
    if (*c.expect) {
      // This has to stop the test on failure, since the next line reads the first entry.
      ASSERT_EQ(rec->entries.size(), 1u);
      EXPECT_EQ(rec->entries[0].what, c.expect);
    } else {
      // The message is evaluated only when the check fails, that is when there is an entry, so the
      // index is valid whenever it is used.
      EXPECT_TRUE(rec->entries.empty()) << rec->entries[0].what;
    }
    // Both objects sit where the next pair will be created; without the removal and the step that
    // completes it, the next recorder would hear them too.
    h.Scene().Destroy(a);
    h.Scene().Destroy(b);
    Steps(1);
  }
}

// Trigger pairs of convex shapes are tested for overlap by the world itself; a body of
// several colliders is tested part by part, and a triangle mesh goes through Bullet's contacts.
TEST_F(PhysicsTest, TriggerOverlapNamesThePartOfABodyThatTouchesAndWorksOnTriangleMeshes) {
  SceneObject* zone = Box("Zone", {1.5f, 0, 0}, {1, 1, 1}, true);  // x from 1 to 2
  auto* zoneRec = zone->AddComponent<Recorder>();
  SceneObject* body = h.Scene().CreateObject("Body");
  body->AddComponent<Rigidbody>()->SetUseGravity(false);
  // The parts are children without rigidbodies of their own, so both belong to the one on Body.
  // The zone must still be told the name of the part and not of the body.
  for (float x : {-0.6f, 0.6f}) {
    SceneObject* part = h.Scene().CreateObject(x < 0 ? "Left" : "Right", &body->GetTransform());
    part->GetTransform().SetLocalPosition({x, 0, 0});
    part->AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
  }
  Steps(1);
  EXPECT_TRUE(zoneRec->entries.empty()) << "the right part ends at 0.85";
  body->GetTransform().SetPosition({0.5f, 0, 0});  // the right part now spans 0.85 .. 1.35
  Steps(1);
  EXPECT_EQ(zoneRec->Story(), (std::vector<std::string>{"TriggerEnter Right"}));
  // The right part's edge is at 0.145 + 0.6 + 0.25 = 0.995. Together with the 0.98 tried next,
  // this brackets the tolerance for a touching pair: a gap of 0.005 still counts, one of 0.02 does
  // not.
  body->GetTransform().SetPosition({0.145f, 0, 0});  // 0.005 short of the zone: still touching
  Steps(1);
  EXPECT_EQ(zoneRec->entries.back().what, "TriggerStay Right");
  body->GetTransform().SetPosition({0.13f, 0, 0});  // 0.02 short
  Steps(1);
  EXPECT_EQ(zoneRec->entries.back().what, "TriggerExit Right");

  SceneObject* mesh = h.Scene().CreateObject("Mesh");
  mesh->GetTransform().SetPosition({0, 5, 0});
  // One triangle in the plane z = 0 of its object, with no thickness. The dot of radius 0.1 placed
  // at z = 0.05 reaches through that plane.
  mesh->AddComponent<engine::MeshCollider>()->SetMesh({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}, {0, 1, 2});
  SceneObject* dot = TriggerDot({0, 5, 0.05f});
  auto* dotRec = dot->AddComponent<Recorder>();
  Steps(2);
  // At z = 1 the dot's surface is 0.9 away from the triangle, far beyond any touch tolerance.
  dot->GetTransform().SetPosition({0, 5, 1});
  Steps(1);
  EXPECT_EQ(dotRec->Story(), (std::vector<std::string>{"TriggerEnter Mesh", "TriggerStay Mesh", "TriggerExit Mesh"}));
}

// Adds a recorder to its own object when it first hears of an overlap.
class Grower : public engine::Component, public engine::TriggerListener {
 public:
  // Null until the first overlap; later enters leave the recorder that is already there.
  Recorder* grown = nullptr;
  void OnTriggerEnter(engine::Collider&) override {
    // The object gains a listener while its enter is still being delivered, so the delivery must
    // cope with the set of listeners growing under it.
    if (!grown) grown = GetObject().AddComponent<Recorder>();
  }
};

TEST_F(PhysicsTest, ListenersAddedBeforeOrDuringADeliveryHearIt) {
  SceneObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto* grower = zone->AddComponent<Grower>();
  Rigidbody* ball = Ball("Saw", {0, 0, 0}, 0.25f);
  Steps(1);
  ASSERT_TRUE(grower->grown);
  EXPECT_EQ(grower->grown->Story(), (std::vector<std::string>{"TriggerEnter Saw"})) << "added during the enter, after the grower";
  // Added between two steps, when the overlap is already known, so its first entry is a stay; no
  // enter is made up for it.
  auto* late = zone->AddComponent<Recorder>();
  Steps(1);
  EXPECT_EQ(late->Story(), (std::vector<std::string>{"TriggerStay Saw"}));
  // Removes only this component. The zone and its other listeners stay, and the grown recorder
  // goes on hearing.
  h.Scene().Destroy(late);
  Steps(1);
  // Steps two and three gave the two stays; the exit comes from this call, with no step after it.
  ball->GetObject().SetActive(false);
  EXPECT_EQ(grower->grown->Story(), (std::vector<std::string>{"TriggerEnter Saw", "TriggerStay Saw x2", "TriggerExit Saw"}));
}

// On touching "Left" it takes "Right" out of the world, whose exit arrives during the call.
class Remover : public engine::Component, public engine::CollisionListener {
 public:
  std::vector<std::string> heard;
  // Must be set before the first step, because the enter from Left uses it unchecked.
  engine::SceneObject* right = nullptr;
  void OnCollisionEnter(const engine::Collision& c) override {
    heard.push_back("enter " + c.collider->GetName());
    if (c.collider->GetName() != "Left") return;
    // The exit for Right runs OnCollisionExit on this same object before the call returns, while c
    // is still in use here.
    right->SetActive(false);
    // Reads the record again after the nested exit. If both deliveries shared one buffer, the name
    // or the contacts would have changed; "1" means that contacts are still there.
    heard.push_back("still " + c.collider->GetName() + " " + std::to_string(c.contactCount() > 0));
  }
  void OnCollisionExit(const engine::Collision& c) override { heard.push_back("exit " + c.collider->GetName()); }
};

// The inner faces are at x = -0.5 and 0.5 and the ball has radius 0.5, so it touches both boxes in
// the same step.
TEST_F(PhysicsTest, ACollisionRecordStaysWholeWhileAListenerMakesAnotherOneArrive) {
  SceneObject* left = Box("Left", {-0.55f, 0, 0}, {0.1f, 2, 2});
  SceneObject* right = Box("Right", {0.55f, 0, 0}, {0.1f, 2, 2});
  Rigidbody* ball = Ball("Ball", {0, 0, 0}, 0.5f);
  auto* remover = ball->GetObject().AddComponent<Remover>();
  remover->right = right;
  Steps(1);
  // Right's pair comes first in this step; its exit arrives inside Left's enter.
  EXPECT_EQ(remover->heard, (std::vector<std::string>{"enter Right", "enter Left", "exit Right", "still Left 1"}));
  h.Scene().Destroy(left);
}

// Floor and zone are on layer 9 and the ball on layer 8, so one entry in the layer matrix governs
// both the solid and the trigger pair.
TEST_F(PhysicsTest, IgnoredLayerPairsPassThroughAndHearNothing) {
  SceneObject* floor = Wall({0, -0.5f, 0}, {10, 1, 10});
  floor->SetLayer(9);
  SceneObject* zone = Box("Zone", {0, 2, 0}, {2, 1, 2}, true);
  zone->SetLayer(9);
  Rigidbody* ball = Ball("Ball", {0, 3, 0}, 0.25f, true);
  ball->GetObject().SetLayer(8);
  auto* rec = ball->GetObject().AddComponent<Recorder>();
  engine::Physics::IgnoreLayerCollision(8, 9);
  // Set as (8, 9) and asked as (9, 8): the order of the two layers must not matter.
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(9, 8));
  // 60 steps are 1.2 s, enough for the ball to drop from y = 3 through the zone and past the
  // floor's top at y = 0.
  Steps(60);
  EXPECT_LT(ball->GetTransform().GetPosition().y, -1) << "fell through the floor";
  EXPECT_TRUE(rec->entries.empty());

  // Lifting the ignore takes effect on objects already in the world.
  engine::Physics::IgnoreLayerCollision(8, 9, false);
  ball->SetPosition({0, 3, 0});
  // The ball still has the speed of its first fall, which would spoil the second drop if it were
  // kept.
  ball->SetVelocity(Vec3::Zero());
  Steps(60);
  // At rest the centre is one radius above the floor's top, so y is 0.25.
  EXPECT_NEAR(ball->GetTransform().GetPosition().y, 0.25f, 0.02f);
  EXPECT_EQ(rec->Count("TriggerEnter Zone"), 1);
  EXPECT_EQ(rec->Count("CollisionEnter Wall"), 1);

  // A layer change alone, with nothing moving in the world, parts a resting pair.
  engine::Physics::IgnoreLayerCollision(8, 9);
  // The dot starts on its default layer, so it meets the zone on layer 9 although 8 and 9 are
  // ignored again.
  SceneObject* dot = TriggerDot({0, 2, 0});
  auto* dotRec = dot->AddComponent<Recorder>();
  Steps(2);
  // Moves the dot onto the ignored pair of layers without moving it in space; the next step must
  // end the overlap.
  dot->SetLayer(8);
  Steps(1);
  EXPECT_EQ(dotRec->Story(), (std::vector<std::string>{"TriggerEnter Zone", "TriggerStay Zone", "TriggerExit Zone"}));
  // Lets the two layers collide again at the end, so that nothing rests on the matrix being reset
  // elsewhere.
  engine::Physics::IgnoreLayerCollision(8, 9, false);
}

TEST_F(PhysicsTest, CollisionRecordHoldsTheWallAndContactPointsOnItsFace) {
  SceneObject* wall = Wall({0, 0, 0}, {0.2f, 4, 4});  // near face at x = -0.1
  auto* wallRec = wall->AddComponent<Recorder>();
  Rigidbody* saw = Ball("SawTooth", {-2, 0.3f, 0}, 0.25f);
  auto* rec = saw->GetObject().AddComponent<Recorder>();
  // 20 units per second are 0.4 per step. The saw touches when its centre is at -0.1 - 0.25 =
  // -0.35; four steps bring it to -0.4, so contact falls in the fifth.
  saw->SetVelocity({20, 0, 0});
  Steps(10);

  ASSERT_GE(rec->entries.size(), 1u);
  // This refers into a vector that grows with each notification, so it may be used only until the
  // next steps run; the same holds for p and other below.
  const Recorder::Entry& enter = rec->entries[0];
  ASSERT_EQ(enter.what, "CollisionEnter Wall");
  EXPECT_EQ(enter.collision.gameObject, wall);
  EXPECT_TRUE(enter.collision.gameObject->CompareTag("wall"));
  // The wall is static and has no rigidbody to report.
  EXPECT_EQ(enter.collision.rigidbody, nullptr);
  ASSERT_GE(enter.collision.contactCount(), 1);
  const engine::ContactPoint& p = enter.collision.GetContact(0);
  EXPECT_NEAR(p.point.x, -0.1f, 0.01f);
  EXPECT_NEAR(p.point.y, 0.3f, 0.01f);
  EXPECT_NEAR(p.point.z, 0, 0.01f);
  EXPECT_NEAR(p.normal.x, -1, 1e-3f) << "from the wall towards the saw";
  // The velocity is the other object's relative to the receiver: the resting wall minus the saw's
  // 20 gives -20.
  EXPECT_NEAR(enter.collision.relativeVelocity.x, -20, 0.5f);

  // The wall's side of the same contact: the point on the saw, the normal towards the wall.
  ASSERT_GE(wallRec->entries.size(), 1u);
  const engine::Collision& other = wallRec->entries[0].collision;
  EXPECT_EQ(wallRec->entries[0].what, "CollisionEnter SawTooth");
  EXPECT_EQ(other.rigidbody, saw);
  ASSERT_GE(other.contactCount(), 1);
  EXPECT_NEAR(other.GetContact(0).normal.x, 1, 1e-3f);
  // The tolerance is wider than on the saw's side because this point lies on the saw's surface and
  // so takes in how far the saw is from the face.
  EXPECT_NEAR(other.GetContact(0).point.x, -0.1f, 0.03f);

  // Sent away, the saw gets one exit with no contacts.
  saw->SetVelocity({-5, 0, 0});
  // At 0.1 per step the saw gets about half a unit away, clear of the wall.
  Steps(5);
  EXPECT_EQ(rec->entries.back().what, "CollisionExit Wall");
  EXPECT_EQ(rec->Count("CollisionExit Wall"), 1);
  EXPECT_TRUE(rec->entries.back().collision.contacts.empty());
}

class Thrower : public engine::Component, public engine::TriggerListener {
 public:
  // Only the enter throws, and an overlap has one enter, so two steps must leave exactly one log
  // line.
  void OnTriggerEnter(engine::Collider&) override { throw std::runtime_error("zone broke"); }
};

TEST_F(PhysicsTest, ListenerThatThrowsIsLoggedAndTheOthersStillHear) {
  Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  Rigidbody* ball = Ball("Saw", {0, 0, 0}, 0.25f);
  ball->GetObject().AddComponent<Thrower>();
  // Added after the thrower, so that it is a listener whose turn may still be to come when the
  // exception is thrown.
  auto* rec = ball->GetObject().AddComponent<Recorder>();
  Steps(2);
  EXPECT_EQ(h.Count(engine::LogLevel::Exception, "zone broke"), 1);
  EXPECT_EQ(rec->Story(), (std::vector<std::string>{"TriggerEnter Zone", "TriggerStay Zone"}));
}

}  // namespace
}  // namespace quillo::test
