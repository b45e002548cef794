#pragma once
// Rigid bodies: objects the physics world moves. The colliders on the body's object and
// below it (down to another body) make up its shape. A kinematic body is moved by its
// transform only and pushes dynamic bodies out of its way.
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/unshared.h"

namespace engine {

struct BodyRecord;

enum class ForceMode {
  Force,          // mass-dependent, spread over the next step
  Acceleration,   // mass-independent, spread over the next step
  Impulse,        // mass-dependent, at once
  VelocityChange  // mass-independent, at once
};

// Axis locks, combined as bits.
namespace RigidbodyConstraints {
enum : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
}

class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody&) = default;
  ~Rigidbody() override;

  float GetMass() const { return mass_; }
  void SetMass(float mass);
  bool GetUseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  bool GetIsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  // Linear drag: the velocity falls by about drag × velocity per second.
  float GetDrag() const { return drag_; }
  void SetDrag(float drag);
  float GetAngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  int GetConstraints() const { return constraints_; }
  void SetConstraints(int constraints);

  Vec3 GetVelocity() const;
  void SetVelocity(Vec3 velocity);
  Vec3 GetAngularVelocity() const;  // radians per second
  void SetAngularVelocity(Vec3 velocity);
  // Reading gives the body's place; writing moves the body and its object at once.
  Vec3 GetPosition() const;
  void SetPosition(Vec3 position);
  Quat GetRotation() const;
  void SetRotation(Quat rotation);

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();
  bool IsInWorld() const { return record_.ptr != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend void RegisterPhysicsComponents();

  float mass_ = 1;            // kilograms
  bool useGravity_ = true;    // world gravity applies
  bool isKinematic_ = false;  // moved by its transform, not by forces
  float drag_ = 0;            // linear drag per second
  float angularDrag_ = 0.05f; // angular drag per second
  int constraints_ = 0;       // RigidbodyConstraints bits
  Vec3 velocity_;             // kept while the body is outside the world
  Vec3 angularVelocity_;      // kept while the body is outside the world
  Unshared<BodyRecord> record_;
};

}  // namespace engine
