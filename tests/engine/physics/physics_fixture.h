#pragma once
// A headless engine with a physics server, one physics step per frame, and helpers that
// build the pieces of a map: walls, zones and balls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "harness.h"

namespace quillo::test {

using engine::Vec3;
using engine::Rigidbody;

// Writes down every notification its object receives, with the step it came in.
class Recorder : public engine::Component, public engine::TriggerListener, public engine::CollisionListener {
 public:
  struct Entry {
    std::string what;   // "TriggerEnter Zone", "CollisionExit Wall", ...
    uint64_t step;      // physics steps simulated when it arrived
    engine::Collision collision;  // copied; its pointers are only good for the test's checks
  };
  std::vector<Entry> entries;

  void OnTriggerEnter(engine::Collider& o) override { Add("TriggerEnter " + o.GetName()); }
  void OnTriggerStay(engine::Collider& o) override { Add("TriggerStay " + o.GetName()); }
  void OnTriggerExit(engine::Collider& o) override { Add("TriggerExit " + o.GetName()); }
  void OnCollisionEnter(const engine::Collision& c) override { Add("CollisionEnter " + c.collider->GetName(), c); }
  void OnCollisionStay(const engine::Collision& c) override { Add("CollisionStay " + c.collider->GetName(), c); }
  void OnCollisionExit(const engine::Collision& c) override { Add("CollisionExit " + c.collider->GetName(), c); }

  int Count(const std::string& what) const {
    int n = 0;
    for (auto& e : entries) n += e.what == what;
    return n;
  }
  // The names alone, consecutive repeats folded into "name xN".
  std::vector<std::string> Story() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < entries.size();) {
      size_t j = i;
      while (j < entries.size() && entries[j].what == entries[i].what) ++j;
      out.push_back(j - i == 1 ? entries[i].what : entries[i].what + " x" + std::to_string(j - i));
      i = j;
    }
    return out;
  }

 private:
  void Add(std::string what, engine::Collision c = {}) {
    entries.push_back({std::move(what), engine::PhysicsServer::Current()->StepCount(), std::move(c)});
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : h(0.02f), server(h.Engine().AddServer<engine::PhysicsServer>()) {
    engine::RegisterPhysicsComponents();
  }

  engine::SceneObject* Box(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
    engine::SceneObject* o = h.Scene().CreateObject(name);
    o->GetTransform().SetPosition(position);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return o;
  }
  engine::SceneObject* Wall(Vec3 position, Vec3 size) {
    engine::SceneObject* o = Box("Wall", position, size);
    o->SetTag("wall");
    return o;
  }
  // A dynamic sphere; gravity off unless asked.
  engine::Rigidbody* Ball(const std::string& name, Vec3 position, float radius, bool gravity = false) {
    engine::SceneObject* o = h.Scene().CreateObject(name);
    o->GetTransform().SetPosition(position);
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(gravity);
    o->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    return rb;
  }
  // A kinematic sphere trigger of radius 0.1, as the preview dots are.
  engine::SceneObject* TriggerDot(Vec3 position) {
    engine::SceneObject* o = h.Scene().CreateObject("Dot");
    o->GetTransform().SetPosition(position);
    o->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* sphere = o->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.1f);
    sphere->SetIsTrigger(true);
    return o;
  }
  void Steps(int n) { h.Frames(n); }
  uint64_t StepCount() const { return server.StepCount(); }

  Harness h;
  engine::PhysicsServer& server;
};

}  // namespace quillo::test
