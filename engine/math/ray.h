#pragma once
// A half-line: where a pick or a ray cast starts and which way it goes.
#include "engine/math/vector.h"

namespace engine {

struct Ray {
  Vec3 origin;     // world point where the ray starts
  Vec3 direction;  // which way it goes; need not be of unit length

  Vec3 GetPoint(float distance) const { return origin + direction.Normalized() * distance; }
};

}  // namespace engine
