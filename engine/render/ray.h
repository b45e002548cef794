#pragma once
// A half-line: where a pick starts and which way it goes.
#include "engine/math/math.h"

namespace engine {

struct Ray {
  Vec3 origin;     // world point where the ray starts
  Vec3 direction;  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
