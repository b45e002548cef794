// Rigid bodies: falling, resting, bouncing, forces, axis locks, continuous collision and
// copies made by Instantiate.
#include <cmath>

#include "physics_fixture.h"

namespace quillo::test {
namespace {

using engine::SceneObject;

using engine::ForceMode;
using engine::Rigidbody;

TEST_F(PhysicsTest, BallFallsUnderGravityAndComesToRestOnTheFloorAtItsScaledRadius) {
  struct Case {
    float scale;       // of the ball's object
    float restHeight;  // centre height once resting on a floor whose top is y = 0
  };
  for (Case c : {Case{1, 0.5f}, Case{2, 1.0f}}) {
    SCOPED_TRACE("scale " + std::to_string(c.scale));
    Wall({0, -0.5f, 0}, {10, 1, 10})->SetName("Floor" + std::to_string(c.scale));
    Rigidbody* ball = Ball("Ball", {0, 3, 0}, 0.5f, true);
    ball->GetTransform().SetLocalScale(Vec3::One() * c.scale);
    auto* rec = ball->GetObject().AddComponent<Recorder>();

    Steps(10);  // free fall, well above the floor: semi-implicit Euler, v then x
    float fallen = 9.81f * 0.02f * 0.02f * (10 * 11 / 2.0f);
    EXPECT_NEAR(ball->GetTransform().GetPosition().y, 3 - fallen, 1e-3f);
    EXPECT_NEAR(ball->GetVelocity().y, -9.81f * 0.2f, 1e-3f);

    Steps(200);
    EXPECT_NEAR(ball->GetTransform().GetPosition().y, c.restHeight, 0.02f);
    EXPECT_NEAR(ball->GetVelocity().Magnitude(), 0, 0.05f);
    // Resting contact does not flicker: one enter, stays from then on, never an exit.
    std::vector<std::string> story = rec->Story();
    ASSERT_GE(story.size(), 1u);
    EXPECT_EQ(story[0], "CollisionEnter Floor" + std::to_string(c.scale));
    EXPECT_EQ(rec->Count("CollisionEnter Floor" + std::to_string(c.scale)), 1);
    EXPECT_EQ(rec->Count("CollisionExit Floor" + std::to_string(c.scale)), 0);
    h.Scene().Destroy(&ball->GetObject());
    h.Scene().Destroy(h.Scene().Find("Floor" + std::to_string(c.scale)));
    Steps(1);
  }
}

TEST_F(PhysicsTest, BouncyBallReboundsNearlyToItsDropHeightAndADeadOneStays) {
  struct Case {
    float bounciness;
    float minPeak, maxPeak;  // highest centre height after the first contact
  };
  for (Case c : {Case{1, 2.6f, 3.05f}, Case{0, 0.45f, 0.55f}}) {
    SCOPED_TRACE("bounciness " + std::to_string(c.bounciness));
    engine::SceneObject* floor = Wall({0, -0.5f, 0}, {10, 1, 10});
    floor->GetComponent<engine::Collider>()->SetBounciness(c.bounciness);
    Rigidbody* ball = Ball("Ball", {0, 3, 0}, 0.5f, true);
    ball->GetObject().GetComponent<engine::Collider>()->SetBounciness(c.bounciness);
    auto* rec = ball->GetObject().AddComponent<Recorder>();
    float peak = -1;
    for (int i = 0; i < 120; ++i) {
      Steps(1);
      if (rec->Count("CollisionEnter Wall") > 0) peak = std::max(peak, ball->GetTransform().GetPosition().y);
    }
    EXPECT_GE(peak, c.minPeak);
    EXPECT_LE(peak, c.maxPeak);
    h.Scene().Destroy(&ball->GetObject());
    h.Scene().Destroy(floor);
    Steps(1);
  }
}

TEST_F(PhysicsTest, FullyBouncyBodyKeepsItsSpeedBetweenTwoWalls) {
  // Each wall meets the body after a clamped step, slightly overlapping; pushing it out must
  // not add speed, or a saw in a velocity zone's corridor would speed up at every wall.
  for (float x : {-3.0f, 3.0f}) Wall({x, 0, 0}, {0.2f, 4, 2})->GetComponent<engine::Collider>()->SetBounciness(1);
  Rigidbody* saw = Ball("Saw", {0, 0, 0}, 0.15f);
  saw->GetObject().GetComponent<engine::Collider>()->SetBounciness(1);
  saw->SetVelocity({40, 0, 0});
  auto* rec = saw->GetObject().AddComponent<Recorder>();
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    ASSERT_NEAR(std::fabs(saw->GetVelocity().x), 40, 0.01f) << "step " << i;
    ASSERT_LT(std::fabs(saw->GetTransform().GetPosition().x), 2.9f - 0.15f * 0.5f) << "step " << i;
  }
  EXPECT_GE(rec->Count("CollisionEnter Wall"), 12);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityByTheirOwnRule) {
  struct Case {
    ForceMode mode;
    float afterCall;  // x velocity right after AddForce((2, 0, 0)) on a 2 kg body
    float afterStep;  // and after one step
  };
  const Case cases[] = {
      {ForceMode::Force, 0, 2 / 2.0f * 0.02f},
      {ForceMode::Acceleration, 0, 2 * 0.02f},
      {ForceMode::Impulse, 1, 1},
      {ForceMode::VelocityChange, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(static_cast<int>(c.mode)));
    Rigidbody* body = Ball("Body", {0, 10, 0}, 0.5f);
    body->SetMass(2);
    body->AddForce({2, 0, 0}, c.mode);
    EXPECT_NEAR(body->GetVelocity().x, c.afterCall, 1e-5f);
    Steps(1);
    EXPECT_NEAR(body->GetVelocity().x, c.afterStep, 1e-5f);
    Steps(1);  // a continuous force lasts one step only
    EXPECT_NEAR(body->GetVelocity().x, c.afterStep, 1e-5f);
    h.Scene().Destroy(&body->GetObject());
    Steps(1);
  }
}

TEST_F(PhysicsTest, VelocityPositionAndAxisLocksActThroughTheBody) {
  Rigidbody* saw = Ball("SawTooth", {1, 2, 0}, 0.2f, true);
  saw->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ | engine::RigidbodyConstraints::FreezeRotation);
  saw->SetVelocity({3, 4, 5});
  EXPECT_EQ(saw->GetVelocity().z, 0) << "a locked axis takes no velocity";
  Steps(10);
  Vec3 p = saw->GetTransform().GetPosition();
  EXPECT_NEAR(p.x, 1 + 3 * 0.2f, 1e-4f);
  EXPECT_EQ(p.z, 0);
  EXPECT_LT(saw->GetVelocity().y, 4) << "gravity pulls";

  saw->SetPosition({-5, 1, 0});
  EXPECT_EQ(saw->GetTransform().GetPosition(), Vec3(-5, 1, 0));
  saw->SetUseGravity(false);
  saw->SetVelocity(Vec3::Zero());
  Steps(5);
  EXPECT_EQ(saw->GetTransform().GetPosition(), Vec3(-5, 1, 0)) << "no gravity, no velocity: it stays";

  // Moving the object itself also moves the body, and its velocity survives the move.
  saw->SetVelocity({1, 0, 0});
  saw->GetTransform().SetPosition({7, 7, 0});
  Steps(1);
  EXPECT_NEAR(saw->GetTransform().GetPosition().x, 7.02f, 1e-4f);
  EXPECT_NEAR(saw->GetPosition().y, 7, 1e-4f);
}

TEST_F(PhysicsTest, FastSmallBodyNeverPassesThroughAThinWall) {
  // The wall's near face is at x = -0.1; a body at 40 units per second moves 0.8 per step,
  // four times the wall's thickness.
  Wall({0, 0, 0}, {0.2f, 40, 2});
  const float angles[] = {0, 20, 40, 60, 75};          // degrees from the wall's normal
  const float speeds[] = {10, 25, 40};                  // units per second
  const float starts[] = {-3.0f, -3.33f, -3.71f};       // put the wall at different points of a step
  const float radii[] = {0.05f, 0.15f};
  for (float radius : radii)
    for (float angle : angles)
      for (float speed : speeds)
        for (float start : starts) {
          SCOPED_TRACE("radius " + std::to_string(radius) + " angle " + std::to_string(angle) + " speed " +
                       std::to_string(speed) + " start " + std::to_string(start));
          Rigidbody* saw = Ball("Saw", {start, 0, 0}, radius);
          saw->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ);
          float a = angle * 3.14159265f / 180;
          saw->SetVelocity(Vec3(std::cos(a), std::sin(a), 0) * speed);
          auto* rec = saw->GetObject().AddComponent<Recorder>();
          float furthest = -100;
          int steps = static_cast<int>(-start / (speed * std::cos(a) * 0.02f)) + 5;  // reaches the wall
          for (int i = 0; i < steps; ++i) {
            Steps(1);
            furthest = std::max(furthest, saw->GetTransform().GetPosition().x);
          }
          EXPECT_LT(furthest, -0.1f) << "the centre must stay in front of the wall";
          EXPECT_EQ(rec->Count("CollisionEnter Wall"), 1);
          h.Scene().Destroy(&saw->GetObject());
          Steps(1);
        }
}

TEST_F(PhysicsTest, InstantiatedCopyOfABodyHasItsOwnBodyAndTheTemplateStaysOutOfTheWorld) {
  h.UseContent(QUILLO_TEST_FIXTURES "/content");
  engine::SceneObject* tpl = h.Engine().GetTemplates().Load("Physics/Saw");
  ASSERT_NE(tpl, nullptr);
  ASSERT_NE(tpl->GetComponent<Rigidbody>(), nullptr);
  EXPECT_FALSE(tpl->GetComponent<Rigidbody>()->IsInWorld());
  engine::RaycastHit hit;
  EXPECT_FALSE(engine::Physics::Raycast({0, 0, -5}, {0, 0, 1}, 10, hit)) << "a template is not in the world";

  engine::SceneObject* a = h.Scene().Instantiate(*tpl, {0, 0, 0}, engine::Quat::Identity());
  engine::SceneObject* b = h.Scene().Instantiate(*a, {3, 0, 0}, engine::Quat::Identity());
  auto* ra = a->GetComponent<Rigidbody>();
  auto* rb = b->GetComponent<Rigidbody>();
  ASSERT_TRUE(ra && rb && ra->IsInWorld() && rb->IsInWorld());
  EXPECT_EQ(rb->GetMass(), 2);
  EXPECT_FALSE(rb->GetUseGravity());
  EXPECT_EQ(rb->GetConstraints(), engine::RigidbodyConstraints::FreezePositionZ);

  ra->AddForce({1, 0, 0}, ForceMode::Impulse);  // 2 kg: 0.5 units per second
  rb->SetVelocity({0, 1, 0});
  Steps(10);
  EXPECT_NEAR(a->GetTransform().GetPosition().x, 0.1f, 1e-4f);
  EXPECT_NEAR(a->GetTransform().GetPosition().y, 0, 1e-4f);
  EXPECT_NEAR(b->GetTransform().GetPosition().y, 0.2f, 1e-4f);
  EXPECT_NEAR(b->GetTransform().GetPosition().x, 3, 1e-4f);
  ASSERT_TRUE(engine::Physics::Raycast({3, 0.2f, -5}, {0, 0, 1}, 10, hit));
  EXPECT_EQ(hit.collider->GetObject().GetName(), "SawTooth(Clone)(Clone)");
  EXPECT_NEAR(hit.distance, 5 - 0.25f, 1e-3f);
}

// A kinematic body with only a trigger (a preview dot) is moved by its transform; once it
// gains a solid collider it pushes a ball as any kinematic body does, and its trigger stays.
TEST_F(PhysicsTest, KinematicBodyOfATriggerOnlyTakesUpASolidColliderWhenItGetsOne) {
  SceneObject* mover = h.Scene().CreateObject("Mover");
  mover->AddComponent<Rigidbody>()->SetIsKinematic(true);
  auto* trigger = mover->AddComponent<engine::SphereCollider>();
  trigger->SetRadius(0.3f);
  trigger->SetIsTrigger(true);
  Wall({0, 2, 0}, {4, 0.2f, 2});
  mover->GetTransform().SetPosition({0, 2, 0});
  auto* rec = mover->AddComponent<Recorder>();
  Steps(1);
  EXPECT_EQ(rec->Story(), (std::vector<std::string>{"TriggerEnter Wall"}));

  Rigidbody* ball = Ball("Ball", {2, 0, 0}, 0.25f);
  SceneObject* solid = h.Scene().CreateObject("Solid", &mover->GetTransform());
  solid->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
  mover->GetTransform().SetPosition({0, 0, 0});
  Steps(1);
  for (int i = 0; i < 40; ++i) {  // the solid part reaches the ball at x = 1.25
    mover->GetTransform().SetPosition({0.05f * static_cast<float>(i + 1), 0, 0});
    Steps(1);
  }
  EXPECT_GT(ball->GetTransform().GetPosition().x, 2.1f) << "the solid part pushed the ball";
  EXPECT_TRUE(trigger->IsInWorld());
}

// Switches off the rigidbody listed after it on its object, in its own enable hook.
class BodySwitch : public engine::Component {
 protected:
  void OnEnable() override { GetObject().GetComponent<Rigidbody>()->SetEnabled(false); }
};

// A collider listed before its object's rigidbody waits for the body as the object comes on
// (a preview dot), and stands alone when the body does not come after all.
TEST_F(PhysicsTest, AColliderBeforeItsBodyJoinsTheBodyOrStandsAloneWhenTheBodyDoesNotCome) {
  Wall({0, 2, 0}, {4, 0.2f, 2});
  auto make = [&](const char* name, float x, bool switchOff) {
    SceneObject* o = h.Scene().CreateObject(name);
    o->SetActive(false);
    o->GetTransform().SetPosition({x, 0, 0});
    auto* c = o->AddComponent<engine::SphereCollider>();
    c->SetRadius(0.3f);
    c->SetIsTrigger(true);
    if (switchOff) o->AddComponent<BodySwitch>();
    o->AddComponent<Rigidbody>()->SetIsKinematic(true);
    return o;
  };
  SceneObject* dot = make("Dot", 0, false);
  SceneObject* lone = make("Lone", 3, true);
  auto* rec = dot->AddComponent<Recorder>();
  dot->SetActive(true);
  lone->SetActive(true);
  EXPECT_TRUE(dot->GetComponent<Rigidbody>()->IsInWorld());
  EXPECT_FALSE(lone->GetComponent<Rigidbody>()->IsInWorld());
  for (SceneObject* o : {dot, lone}) {  // at once, before any step
    engine::RaycastHit hit;
    float x = o->GetTransform().GetPosition().x;
    ASSERT_TRUE(engine::Physics::Raycast({x, 0, -5}, {0, 0, 1}, 10, hit, engine::Physics::kDefaultRaycastLayers,
                                         engine::TriggerQuery::Collide))
        << o->GetName();
    EXPECT_EQ(&hit.collider->GetObject(), o);
    EXPECT_NEAR(hit.distance, 5 - 0.3f, 1e-3f);
  }
  dot->GetTransform().SetPosition({0, 2, 0});
  Steps(1);
  EXPECT_EQ(rec->Story(), (std::vector<std::string>{"TriggerEnter Wall"})) << "the trigger moves with its body";
}

}  // namespace
}  // namespace quillo::test
