// Cost of a physics step on a scene like a full map (30 walls, 50 trigger balloons, 30
// trigger preview dots, one fast body bouncing around), stepped through the engine and,
// with the same objects, through Bullet alone. Prints name=value lines.
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vec3;

constexpr int kWarmSteps = 200;
constexpr int kSteps = 20000;
constexpr float kStep = 0.02f;

struct Layout {
  struct Box {
    Vec3 center, size;
  };
  struct Ball {
    Vec3 center;
    float radius;
  };
  std::vector<Box> walls;
  std::vector<Ball> balloons, dots;
  Vec3 bodyStart{0, 0, 0};
  Vec3 bodyVelocity{23, 31, 0};
  float bodyRadius = 0.15f;
};

// A closed 12 x 12 room (4 walls) with 26 short thin walls inside, balloons in a grid and a
// curve of dots: the body keeps bouncing and crossing triggers for the whole run.
Layout MakeLayout() {
  Layout l;
  l.walls.push_back({{0, 6, 0}, {12.4f, 0.2f, 2}});
  l.walls.push_back({{0, -6, 0}, {12.4f, 0.2f, 2}});
  l.walls.push_back({{6, 0, 0}, {0.2f, 12.4f, 2}});
  l.walls.push_back({{-6, 0, 0}, {0.2f, 12.4f, 2}});
  for (int i = 0; i < 26; ++i) {
    float x = -4.5f + 1.8f * static_cast<float>(i % 6);
    float y = -4.5f + 2.2f * static_cast<float>(i / 6);
    bool flat = i % 2 == 0;
    l.walls.push_back({{x, y, 0}, flat ? Vec3(0.8f, 0.2f, 2) : Vec3(0.2f, 0.8f, 2)});
  }
  for (int i = 0; i < 50; ++i)
    l.balloons.push_back({{-5 + 1.1f * static_cast<float>(i % 10) + 0.5f, -5 + 2.0f * static_cast<float>(i / 10) + 1.0f, 0}, 0.3f});
  for (int i = 0; i < 30; ++i) {
    float t = static_cast<float>(i) * 0.2f;
    l.dots.push_back({{-5 + t, 4 - 0.3f * t * t, 0}, 0.05f});
  }
  return l;
}

// Counts what the body runs into, as a game component would.
class Counter : public engine::Component, public engine::TriggerListener, public engine::CollisionListener {
 public:
  long triggers = 0, collisions = 0;
  void OnTriggerEnter(engine::Collider&) override { ++triggers; }
  void OnCollisionEnter(const engine::Collision& c) override { collisions += c.contactCount() > 0; }
};

// The physics server with a stopwatch around its step, to tell the physics step apart from
// the rest of the frame.
class TimedPhysicsServer : public engine::PhysicsServer {
 public:
  double seconds = 0;
  void Simulate(float step) override {
    auto start = Clock::now();
    PhysicsServer::Simulate(step);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
};

struct Result {
  double usPerStep;
  Vec3 end;
  long collisions = 0;  // collision enters the body heard (engine run only)
  long triggers = 0;    // trigger enters the body heard (engine run only)
  float speed = 0;      // of the body at the end
  double simulateUs = 0;  // of usPerStep, the physics server's step (engine run only)
};

Result RunEngine(const Layout& l) {
  engine::Engine eng;
  eng.SetClock(std::make_unique<engine::FixedClock>(kStep));
  eng.SetTargetFrameRate(0);
  auto& server = eng.AddServer<TimedPhysicsServer>();
  engine::Scene& scene = eng.GetScene();
  for (const auto& w : l.walls) {
    engine::SceneObject* o = scene.CreateObject("Wall");
    o->SetTag("wall");
    o->GetTransform().SetPosition(w.center);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(w.size);
    box->SetBounciness(1);
    box->SetFriction(0);
  }
  auto addTriggers = [&](const std::vector<Layout::Ball>& balls, const char* name) {
    for (const auto& b : balls) {
      engine::SceneObject* o = scene.CreateObject(name);
      o->GetTransform().SetPosition(b.center);
      auto* s = o->AddComponent<engine::SphereCollider>();
      s->SetRadius(b.radius);
      s->SetIsTrigger(true);
    }
  };
  addTriggers(l.balloons, "Balloon");
  addTriggers(l.dots, "Sphere");
  engine::SceneObject* saw = scene.CreateObject("SawTooth");
  saw->GetTransform().SetPosition(l.bodyStart);
  auto* rb = saw->AddComponent<engine::Rigidbody>();
  rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ | engine::RigidbodyConstraints::FreezeRotation);
  auto* sphere = saw->AddComponent<engine::SphereCollider>();
  sphere->SetRadius(l.bodyRadius);
  sphere->SetBounciness(1);
  sphere->SetFriction(0);
  auto* counter = saw->AddComponent<Counter>();
  rb->SetVelocity(l.bodyVelocity);

  eng.Run(kWarmSteps);
  server.seconds = 0;
  auto start = Clock::now();
  eng.Run(kSteps);  // one physics step per frame
  double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kSteps;
  double simulateUs = server.seconds * 1e6 / kSteps;
  return {us, saw->GetTransform().GetPosition(), counter->collisions, counter->triggers, rb->GetVelocity().Magnitude(),
          simulateUs};
}

// Set up as the engine sets up its world (continuous collision by clamping only, overlaps
// pushed apart by position, bounds refreshed for moving objects only), so that the two runs
// do the same work and the difference is the engine's own.
class ClampingWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void createPredictiveContacts(btScalar) override {}
};

Result RunBullet(const Layout& l) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  ClampingWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
  world.setForceUpdateAllAabbs(false);
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  auto add = [&](std::unique_ptr<btCollisionShape> shape, Vec3 at, int flags, float restitution) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape.get());
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
    o->setCollisionFlags(flags);
    o->setRestitution(restitution);
    o->setFriction(0);
    o->setActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(o.get());
    shapes.push_back(std::move(shape));
    objects.push_back(std::move(o));
  };
  for (const auto& w : l.walls) {
    auto box = std::make_unique<btBoxShape>(btVector3(w.size.x, w.size.y, w.size.z) * 0.5f);
    box->setMargin(std::min(0.04f, std::min({w.size.x, w.size.y, w.size.z}) * 0.5f * 0.2f));  // as the engine does
    add(std::move(box), w.center, btCollisionObject::CF_STATIC_OBJECT, 1);
  }
  for (const auto* list : {&l.balloons, &l.dots})
    for (const auto& b : *list)
      add(std::make_unique<btSphereShape>(b.radius), b.center,
          btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE, 0);

  btSphereShape bodyShape(l.bodyRadius);
  btVector3 inertia;
  bodyShape.calculateLocalInertia(1, inertia);
  btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &bodyShape, inertia));
  body.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(l.bodyStart.x, l.bodyStart.y, 0)));
  body.setLinearFactor(btVector3(1, 1, 0));
  body.setAngularFactor(btVector3(0, 0, 0));
  body.setRestitution(1);
  body.setFriction(0);
  body.setCcdMotionThreshold(l.bodyRadius * 0.5f);
  body.setCcdSweptSphereRadius(l.bodyRadius * 0.9f);
  world.addRigidBody(&body);
  body.setLinearVelocity(btVector3(l.bodyVelocity.x, l.bodyVelocity.y, 0));

  auto step = [&] { world.stepSimulation(kStep, 0); };
  for (int i = 0; i < kWarmSteps; ++i) step();
  auto start = Clock::now();
  for (int i = 0; i < kSteps; ++i) step();
  double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kSteps;
  const btVector3& p = body.getWorldTransform().getOrigin();
  world.removeRigidBody(&body);
  for (auto& o : objects) world.removeCollisionObject(o.get());
  return {us, {p.x(), p.y(), p.z()}, 0, 0, body.getLinearVelocity().length()};
}

}  // namespace

int main() {
  engine::Log::SetStderrLevel(engine::LogLevel::Warning);
  Layout layout = MakeLayout();
  // Alternate the two so that neither gets the warmer caches; keep the best of each.
  Result engineBest{1e9, {}}, bulletBest{1e9, {}};
  for (int round = 0; round < 5; ++round) {
    Result e = RunEngine(layout);
    Result b = RunBullet(layout);
    if (e.usPerStep < engineBest.usPerStep) engineBest = e;
    if (b.usPerStep < bulletBest.usPerStep) bulletBest = b;
  }
  std::printf("objects=%zu\n", layout.walls.size() + layout.balloons.size() + layout.dots.size() + 1);
  std::printf("steps=%d\n", kSteps);
  std::printf("engine_collision_enters=%ld\n", engineBest.collisions);
  std::printf("engine_trigger_enters=%ld\n", engineBest.triggers);
  std::printf("engine_body_end=%.3f,%.3f\n", engineBest.end.x, engineBest.end.y);
  std::printf("bullet_body_end=%.3f,%.3f\n", bulletBest.end.x, bulletBest.end.y);
  std::printf("engine_body_speed_end=%.2f\n", engineBest.speed);
  std::printf("bullet_body_speed_end=%.2f\n", bulletBest.speed);
  std::printf("engine_frame_us_per_step=%.2f\n", engineBest.usPerStep);
  std::printf("engine_us_per_step=%.2f\n", engineBest.simulateUs);
  std::printf("bullet_us_per_step=%.2f\n", bulletBest.usPerStep);
  std::printf("ratio=%.2f\n", engineBest.simulateUs / bulletBest.usPerStep);
  std::printf("frame_ratio=%.2f\n", engineBest.usPerStep / bulletBest.usPerStep);
  return 0;
}
