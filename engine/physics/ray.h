#pragma once
// Rays and what a ray cast reports.
#include <limits>

#include "engine/math/math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct Ray {
  Vec3 origin;     // where the ray starts, world space
  Vec3 direction;  // which way it goes; need not be of unit length

  Vec3 GetPoint(float distance) const { return origin + direction.Normalized() * distance; }
};

struct RaycastHit {
  Vec3 point;                     // where the ray met the collider, world space
  Vec3 normal;                    // surface normal there, pointing back towards the ray
  float distance = 0;             // from the ray's origin to point
  Collider* collider = nullptr;   // the collider hit
  Rigidbody* rigidbody = nullptr; // the body that collider belongs to, if any
  Transform* transform = nullptr; // the collider's transform
};

}  // namespace engine
