/*
 * Keeps a body's settings in the component and mirrors them into Bullet while record_.ptr is set.
 * Enabling asks the physics world to add the body; disabling or destruction removes it. Setters
 * store the value first and then pass it on, getters prefer Bullet's live state, and without a
 * record both fall back on the component's own fields or its transform. Calls that move or push
 * the body also wake it.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_server.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Covers destruction with a record still present, whose rigidbody pointer would otherwise dangle.
Rigidbody::~Rigidbody() {
  if (record_.ptr) record_.ptr->world->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  Scene* scene = GetScene();
  if (PhysicsServer* server = PhysicsServer::Of(scene ? scene->GetEngine() : nullptr, "Rigidbody"))
    server->World().AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (record_.ptr) record_.ptr->world->RemoveBody(*this);
}

namespace {
// Only the record is passed on, so setters must store their field before calling this.
void Configure(BodyRecord* b) {
  if (b) b->world->ConfigureBody(*b);
}
}  // namespace

void Rigidbody::SetMass(float mass) {
  mass_ = mass;
  Configure(record_.ptr);
}

void Rigidbody::SetUseGravity(bool useGravity) {
  if (useGravity == useGravity_) return;
  useGravity_ = useGravity;
  Configure(record_.ptr);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  Configure(record_.ptr);
}

void Rigidbody::SetDrag(float drag) {
  drag_ = drag;
  Configure(record_.ptr);
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  Configure(record_.ptr);
}

void Rigidbody::SetConstraints(int constraints) {
  constraints_ = constraints;
  Configure(record_.ptr);
}

Vec3 Rigidbody::GetVelocity() const {
  return record_.ptr ? FromBt(record_.ptr->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vec3 velocity) {
  velocity_ = velocity;
  if (!record_.ptr || isKinematic_) return;
  btRigidBody& body = *record_.ptr->body;
  // The linear factor scales each axis: with factor (1, 0, 1), a velocity of (2, 5, 0) becomes (2,
  // 0, 0).
  body.setLinearVelocity(ToBt(velocity) * body.getLinearFactor());
  body.activate(true);
}

Vec3 Rigidbody::GetAngularVelocity() const {
  return record_.ptr ? FromBt(record_.ptr->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
  angularVelocity_ = velocity;
  if (!record_.ptr || isKinematic_) return;
  btRigidBody& body = *record_.ptr->body;
  body.setAngularVelocity(ToBt(velocity) * body.getAngularFactor());
  body.activate(true);
}

Vec3 Rigidbody::GetPosition() const {
  return record_.ptr ? FromBt(record_.ptr->body->getWorldTransform().getOrigin()) : GetTransform().GetPosition();
}

Quat Rigidbody::GetRotation() const {
  return record_.ptr ? FromBt(record_.ptr->body->getWorldTransform().getRotation()) : GetTransform().GetRotation();
}

namespace {
// The body and its object go to the new place together; the sync then has nothing to do.
void Teleport(BodyRecord* b, Transform& t) {
  if (!b) return;
  btRigidBody& body = *b->body;
  body.setWorldTransform(WorldPlace(t));
  // Bullet derives a kinematic body's velocity from this transform, so a stale one would turn the
  // jump into motion.
  body.setInterpolationWorldTransform(WorldPlace(t));
  body.activate(true);
  // Refreshes the bounds at once, so that broadphase lookups before the next step use the new
  // place.
  if (body.getBroadphaseHandle()) b->world->Bullet().updateSingleAabb(&body);
  b->version = t.Version();
}
}  // namespace

void Rigidbody::SetPosition(Vec3 position) {
  // Goes first, because Teleport reads both the place and the version from the transform.
  GetTransform().SetPosition(position);
  Teleport(record_.ptr, GetTransform());
}

void Rigidbody::SetRotation(Quat rotation) {
  GetTransform().SetRotation(rotation);
  Teleport(record_.ptr, GetTransform());
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (isKinematic_) return;
  // The mass floor prevents division by zero; an impulse of 10 at mass 2 adds 5.
  if (!record_.ptr) {
    // Outside the world only the instant kinds have somewhere to go.
    if (mode == ForceMode::Impulse) velocity_ += force / std::max(mass_, 1e-4f);
    if (mode == ForceMode::VelocityChange) velocity_ += force;
    return;
  }
  btRigidBody& body = *record_.ptr->body;
  // Bullet multiplies by inverse mass, so multiplying by mass first cancels it: a velocity change
  // of 3 at mass 2 becomes impulse 6, then 3 again. Zero inverse mass gives no push.
  btScalar mass = body.getInvMass() > 0 ? 1 / body.getInvMass() : 0;
  switch (mode) {
    case ForceMode::Force: body.applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: body.applyCentralForce(ToBt(force) * mass); break;
    case ForceMode::Impulse: body.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: body.applyCentralImpulse(ToBt(force) * mass); break;
  }
  body.activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (isKinematic_ || !record_.ptr) return;
  btRigidBody& body = *record_.ptr->body;
  btVector3 t = ToBt(torque);
  // The mass-independent kinds scale by the inertia so that they act as angular acceleration.
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange)
    t = body.getInvInertiaTensorWorld().inverse() * t;
  // Torque accumulates until the step, while a torque impulse changes angular velocity
  // immediately.
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) body.applyTorque(t);
  else body.applyTorqueImpulse(t);
  body.activate(true);
}

bool Rigidbody::IsSleeping() const { return record_.ptr && !record_.ptr->body->isActive(); }

void Rigidbody::WakeUp() {
  if (record_.ptr) record_.ptr->body->activate(true);
}

void Rigidbody::Sleep() {
  if (record_.ptr && !isKinematic_) {
    // Cleared first, so that a later wake does not resume the old motion.
    record_.ptr->body->setLinearVelocity(btVector3(0, 0, 0));
    record_.ptr->body->setAngularVelocity(btVector3(0, 0, 0));
    record_.ptr->body->setActivationState(ISLAND_SLEEPING);
  }
}

}  // namespace engine
