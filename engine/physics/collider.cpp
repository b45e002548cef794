/*
 * Links collider components to the physics world. Enabling adds the collider, disabling or
 * destroying it removes it, and the setters store their value before asking for a reshape. A null
 * record_.ptr means there is no world to notify.
 */
#include "engine/physics/collider.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_server.h"
#include "engine/physics/physics_world.h"

namespace engine {

Collider::~Collider() {
  if (record_.ptr) record_.ptr->world->RemoveCollider(*this, false);
}

void Collider::OnEnable() {
  Scene* scene = GetScene();
  // Without a scene the lookup gets a null engine; without a server nothing is added.
  if (PhysicsServer* server = PhysicsServer::Of(scene ? scene->GetEngine() : nullptr, "Collider"))
    server->World().AddCollider(*this);
}

void Collider::OnDisable() {
  if (record_.ptr) record_.ptr->world->RemoveCollider(*this);
}

// The guard lets setters run before OnEnable; their values are then just stored.
void Collider::Reshape() {
  if (record_.ptr) record_.ptr->world->ReshapeCollider(*this);
}

// Null when unregistered or when the record has no body.
Rigidbody* Collider::GetAttachedRigidbody() const {
  return record_.ptr && record_.ptr->body ? record_.ptr->body->rigidbody : nullptr;
}

void Collider::SetIsTrigger(bool trigger) {
  // An unchanged flag skips the reshape.
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  Reshape();
}

void Collider::SetCenter(Vec3 center) {
  center_ = center;
  Reshape();
}

void Collider::SetFriction(float friction) {
  friction_ = friction;
  Reshape();
}

void Collider::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  Reshape();
}

void BoxCollider::SetSize(Vec3 size) {
  size_ = size;
  Reshape();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  Reshape();
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
  // Both lists are replaced before Reshape, so new vertices never meet old triangle indices.
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  Reshape();
}

void MeshCollider::SetConvex(bool convex) {
  convex_ = convex;
  Reshape();
}

}  // namespace engine
