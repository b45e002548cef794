#pragma once
// Rays and what a ray cast reports.
#include <limits>

#include "engine/math/math.h"
#include "engine/math/ray.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vec3 point;                     // where the ray met the collider, world space
  Vec3 normal;                    // surface normal there, pointing back towards the ray
  float distance = 0;             // from the ray's origin to point
  Collider* collider = nullptr;   // the collider hit
  Rigidbody* rigidbody = nullptr; // the body that collider belongs to, if any
  Transform* transform = nullptr; // the collider's transform
};

}  // namespace engine
