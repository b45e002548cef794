// Ray casts: layer masks, the ignore-ray-cast layer, triggers, distance limits, moved and
// inactive objects, and bodies made of several colliders.
#include "physics_fixture.h"

namespace quillo::test {
namespace {

using engine::Physics;
using engine::RaycastHit;
using engine::SceneObject;

// Four boxes 0.2 thick stand in a row along x, so each is hit 0.1 before its centre: Near, centred
// at 2, gives 1.9. Each row of the table changes the mask, the reach or the trigger rule, and so
// changes which box is the first that counts.
TEST_F(PhysicsTest, RayCastHitsTheNearestColliderOnTheMaskedLayers) {
  Box("IgnoreMe", {1, 0, 0}, {0.2f, 1, 1})->SetLayer(Physics::kIgnoreRaycastLayer);
  Box("Near", {2, 0, 0}, {0.2f, 1, 1});
  // Layer 14 is the bit that mask 0x4000 selects (1 << 14). The zone on the same layer stands in
  // front, so only the trigger rule decides between 2.9 and 3.9.
  Box("Obstacle", {4, 0, 0}, {0.2f, 1, 1})->SetLayer(14);
  Box("Zone", {3, 0, 0}, {0.2f, 1, 1}, true)->SetLayer(14);
  struct Case {
    int mask;
    float maxDistance;
    engine::TriggerQuery triggers;
    const char* expect;  // name of the collider hit, or "" for no hit
    float distance;
  };
  // The two short reaches stop just before a face: 3.5 falls short of Obstacle at 3.9, and 1.5
  // falls short of Near at 1.9 while IgnoreMe at 0.9 is masked out.
  const Case cases[] = {
      {Physics::kDefaultRaycastLayers, 100, engine::TriggerQuery::Collide, "Near", 1.9f},
      {Physics::kAllLayers, 100, engine::TriggerQuery::Collide, "IgnoreMe", 0.9f},
      {0x4000, 100, engine::TriggerQuery::Collide, "Zone", 2.9f},
      {0x4000, 100, engine::TriggerQuery::Ignore, "Obstacle", 3.9f},
      {0x4000, 3.5f, engine::TriggerQuery::Ignore, "", 0},
      {Physics::kDefaultRaycastLayers, 1.5f, engine::TriggerQuery::Collide, "", 0},
      {0, 100, engine::TriggerQuery::Collide, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("expect '") + c.expect + "' mask " + std::to_string(c.mask));
    RaycastHit hit;
    // The direction has length 2, yet the expected distances are in world units, so the cast must
    // normalise it. The ray starts at x = 0, which is why the hit point's x equals the distance.
    bool hitSomething = Physics::Raycast({0, 0.2f, 0}, {2, 0, 0}, c.maxDistance, hit, c.mask, c.triggers);
    ASSERT_EQ(hitSomething, *c.expect != 0);
    // After a miss there is no collider to read, so the checks on the hit must be skipped.
    if (!hitSomething) continue;
    EXPECT_EQ(hit.collider->GetName(), c.expect);
    EXPECT_EQ(hit.transform, &hit.collider->GetTransform());
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.2f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
  }
}

TEST_F(PhysicsTest, RayCastSeesObjectsWhereTheyAreNowAndNotWhenInactive) {
  SceneObject* box = Box("Box", {5, 0, 0}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

  box->GetTransform().SetPosition({3, 0, 0});  // no step in between
  box->GetTransform().SetLocalScale({2, 2, 2});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
  // The doubled scale makes the unit box 2 wide, so its near face is at 3 - 1 = 2.
  EXPECT_NEAR(hit.distance, 2, 1e-3f);

  box->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
  box->SetActive(true);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100, hit)) << "no direction, no ray";

}

TEST_F(PhysicsTest, RayCastOnABodyOfSeveralCollidersNamesThePartItHit) {
  SceneObject* saw = h.Scene().CreateObject("SawTooth");
  auto* rb = saw->AddComponent<engine::Rigidbody>();
  rb->SetUseGravity(false);
  saw->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
  SceneObject* blade = h.Scene().CreateObject("Juzi", &saw->GetTransform());
  blade->GetTransform().SetLocalPosition({0, 3, 0});
  // The box keeps its default size. The later hit at 4.5, with the centre at z = 5, relies on that
  // being one unit.
  blade->AddComponent<engine::BoxCollider>();
  saw->GetTransform().SetPosition({0, 0, 5});

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.collider->GetName(), "Juzi");
  // The blade has no rigidbody of its own; the hit reports the one on its parent, while the
  // collider stays the part's.
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.collider->GetName(), "SawTooth");

  // The parts move with the body.
  rb->SetVelocity({1, 0, 0});
  // 50 steps of 0.02 s are one second, so the body moves one unit. The blade then spans x from 0.5
  // to 1.5 and the old ray at x = 0 misses it.
  Steps(50);
  EXPECT_FALSE(Physics::Raycast({0, 3, 0}, {0, 0, 1}, 100, hit));
  ASSERT_TRUE(Physics::Raycast({1, 3, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.collider->GetName(), "Juzi");
  EXPECT_NEAR(blade->GetTransform().GetPosition().x, 1, 1e-3f);
}

}  // namespace
}  // namespace quillo::test
