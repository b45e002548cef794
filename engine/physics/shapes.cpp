// The Bullet shape of each collider kind, built for a world scale.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MinComponent(Vec3 v) { return std::min({v.x, v.y, v.z}); }

// Bullet's default margin of 0.04 would round off small shapes.
void FitMargin(btCollisionShape& shape, float smallestHalf) {
  // The margin is a fifth of the smallest half size, held between 0.0001 and 0.04: a half of 0.05
  // gives 0.01, and from 0.2 upwards the default 0.04 stays.
  shape.setMargin(std::min(0.04f, std::max(smallestHalf * 0.2f, 1e-4f)));
}

// Takes half the shortest side of the shape's unrotated bounding box; a box that comes out
// inverted gives 0 rather than a negative radius.
float InnerRadiusOf(const btCollisionShape& shape) {
  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 half = (hi - lo) * 0.5f;
  return std::max(0.0f, std::min({half.x(), half.y(), half.z()}));
}

std::unique_ptr<PhysicsShape> Empty() {
  auto s = std::make_unique<PhysicsShape>();
  s->shape = std::make_unique<btEmptyShape>();
  return s;
}

}  // namespace

std::unique_ptr<PhysicsShape> BoxCollider::BuildShape(Vec3 scale, bool) const {
  Vec3 half = Abs(Scale(GetSize(), scale)) * 0.5f;
  // A flat or zero size still gets some thickness: size (2, 0, 1) at scale (1, 1, -3) gives halves
  // (1, 0.0001, 1.5) and an inner radius of 0.0001.
  half = {std::max(half.x, 1e-4f), std::max(half.y, 1e-4f), std::max(half.z, 1e-4f)};
  auto s = std::make_unique<PhysicsShape>();
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  FitMargin(*box, MinComponent(half));
  s->shape = std::move(box);
  s->innerRadius = MinComponent(half);
  return s;
}

std::unique_ptr<PhysicsShape> SphereCollider::BuildShape(Vec3 scale, bool) const {
  Vec3 a = Abs(scale);
  // A sphere shape cannot stretch, so the largest axis scale counts: radius 0.5 at scale (1, -3,
  // 2) gives 1.5.
  float r = std::max(std::fabs(GetRadius()) * std::max({a.x, a.y, a.z}), 1e-4f);
  auto s = std::make_unique<PhysicsShape>();
  s->shape = std::make_unique<btSphereShape>(r);
  s->innerRadius = r;
  return s;
}

std::unique_ptr<PhysicsShape> MeshCollider::BuildShape(Vec3 scale, bool convex) const {
  if (vertices_.empty()) {
    Log::Warning("MeshCollider on '" + GetObject().GetName() + "' has no mesh; it collides with nothing");
    return Empty();
  }
  auto s = std::make_unique<PhysicsShape>();
  if (convex || convex_) {
    auto hull = std::make_unique<btConvexHullShape>();
    // The false puts off the bounds while points are added; recalcLocalAabb then works them out
    // once, and InnerRadiusOf depends on them.
    for (Vec3 v : vertices_) hull->addPoint(ToBt(Scale(v, scale)), false);
    hull->recalcLocalAabb();
    s->innerRadius = InnerRadiusOf(*hull);
    FitMargin(*hull, s->innerRadius);
    s->shape = std::move(hull);
    return s;
  }
  auto mesh = std::make_unique<btTriangleMesh>();
  int n = static_cast<int>(vertices_.size());
  // Reads whole triples: with seven indices, two triangles are read and the last index is ignored.
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      Log::Error("MeshCollider on '" + GetObject().GetName() + "': triangle " + std::to_string(i / 3) +
                 " points past the vertices; it is left out");
      continue;
    }
    mesh->addTriangle(ToBt(Scale(vertices_[a], scale)), ToBt(Scale(vertices_[b], scale)),
                      ToBt(Scale(vertices_[c], scale)));
  }
  if (mesh->getNumTriangles() == 0) return Empty();
  // The shape keeps a plain pointer to the triangle mesh, so s->mesh has to own that mesh for as
  // long as the shape is in use.
  s->shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
  s->innerRadius = InnerRadiusOf(*s->shape);
  s->mesh = std::move(mesh);
  return s;
}

}  // namespace engine
