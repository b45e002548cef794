#pragma once
// What the physics world tells components after each step, and the listener interfaces it
// tells them through. A component receives notifications by deriving from the interface:
//
//   class Zone : public engine::Component, public engine::TriggerListener {
//     void OnTriggerStay(engine::Collider& other) override { ... }
//   };
#include <vector>

#include "engine/math/math.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

struct ContactPoint {
  Vec3 point;                        // on the other collider's surface, world space
  Vec3 normal;                       // unit length, pointing from the other collider to this one
  float separation = 0;              // negative while the two overlap
  Collider* thisCollider = nullptr;  // the receiver's collider in this contact
  Collider* otherCollider = nullptr; // the other side's collider
};

// One touching pair seen from one side. Pointers are valid during the notification only.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other collider's body, if it has one
  SceneObject* gameObject = nullptr; // the other side's body object, or its collider's object
  Transform* transform = nullptr;    // gameObject's transform
  Vec3 relativeVelocity;             // the other side's velocity minus this side's
  std::vector<ContactPoint> contacts;// empty on exit

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

class TriggerListener {
 public:
  virtual ~TriggerListener() = default;
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
};

class CollisionListener {
 public:
  virtual ~CollisionListener() = default;
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

}  // namespace engine
