#pragma once
// Colliders: the shapes of scene objects in the physics world. A collider joins the world
// while it is enabled on an object that is active in a live scene. Under a Rigidbody (on the
// same object or an ancestor) it is part of that body; otherwise it stays where its object
// is, following the object when it moves.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/unshared.h"

namespace engine {

class Rigidbody;
struct ColliderRecord;
struct PhysicsShape;

class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider&) = default;
  ~Collider() override;

  bool GetIsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Offset of the shape from the object's origin, in the object's own space.
  Vec3 GetCenter() const { return center_; }
  void SetCenter(Vec3 center);
  float GetFriction() const { return friction_; }
  void SetFriction(float friction);
  // 0: no bounce; 1: leaves at the speed it came. Two touching colliders use their average.
  float GetBounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // The body this collider moves with, if any.
  Rigidbody* GetAttachedRigidbody() const;
  bool IsInWorld() const { return record_.ptr != nullptr; }

  // The shape for the given world scale. convex: the shape must be convex (bodies, triggers).
  virtual std::unique_ptr<PhysicsShape> BuildShape(Vec3 scale, bool convex) const = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // A setting that shapes the collider changed: the world rebuilds it.
  void Reshape();

 private:
  friend class PhysicsWorld;
  friend void RegisterPhysicsComponents();

  bool isTrigger_ = false;        // detects overlaps instead of colliding
  Vec3 center_;                   // shape offset in the object's space
  float friction_ = 0.6f;         // sliding resistance
  float bounciness_ = 0;          // restitution
  Unshared<ColliderRecord> record_;
};

class BoxCollider : public Collider {
 public:
  Vec3 GetSize() const { return size_; }
  void SetSize(Vec3 size);
  std::unique_ptr<PhysicsShape> BuildShape(Vec3 scale, bool convex) const override;

 private:
  friend void RegisterPhysicsComponents();
  Vec3 size_ = Vec3::One();  // edge lengths before scaling
};

class SphereCollider : public Collider {
 public:
  float GetRadius() const { return radius_; }
  void SetRadius(float radius);
  std::unique_ptr<PhysicsShape> BuildShape(Vec3 scale, bool convex) const override;

 private:
  friend void RegisterPhysicsComponents();
  float radius_ = 0.5f;  // before scaling by the largest scale component
};

// A triangle mesh. It collides as its triangles when it is static and solid; as a body or a
// trigger (or when convex is set) it takes the convex hull of its vertices, so that an
// object inside it counts as overlapping.
class MeshCollider : public Collider {
 public:
  void SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
  const std::vector<Vec3>& GetVertices() const { return vertices_; }
  const std::vector<int>& GetTriangles() const { return triangles_; }
  bool GetConvex() const { return convex_; }
  void SetConvex(bool convex);
  std::unique_ptr<PhysicsShape> BuildShape(Vec3 scale, bool convex) const override;

 private:
  friend void RegisterPhysicsComponents();
  std::vector<Vec3> vertices_;  // object space
  std::vector<int> triangles_;  // three vertex indexes per triangle
  bool convex_ = false;         // collide as the convex hull even when static
};

}  // namespace engine
