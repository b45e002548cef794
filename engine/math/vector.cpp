/*
 * Implements the vector operations that need lengths, blends, projections or angles. Where a
 * result depends on dividing by a length, a vector too short to have a direction gets a fixed
 * answer instead.
 */
#include "engine/math/vector.h"

#include <algorithm>

#include "engine/math/scalar.h"

namespace engine {

Vec2 Vec2::Normalized() const {
  float m = Magnitude();
  return m > 1e-5f ? *this / m : Vec2{};
}

Vec3 Vec3::Normalized() const {
  float m = Magnitude();
  return m > 1e-5f ? *this / m : Vec3{};
}

float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// d = (1, -1, 0) against an upward n has a dot of -1, so 2n is added and gives (1, 1, 0).
Vec3 Reflect(Vec3 d, Vec3 n) { return d - n * (2.0f * Dot(d, n)); }

Vec3 Project(Vec3 v, Vec3 n) {
  float sq = Dot(n, n);
  // Dividing by the squared length lets n have any usable length.
  return sq < 1e-12f ? Vec3{} : n * (Dot(v, n) / sq);
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 n) { return v - Project(v, n); }

Vec3 ClampMagnitude(Vec3 v, float maxLength) {
  float sq = v.SqrMagnitude();
  return sq > maxLength * maxLength ? v / std::sqrt(sq) * maxLength : v;
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float m = d.Magnitude();
  // Returning target itself ends the motion exactly, without overshoot or rounding drift.
  if (m <= maxDelta || m == 0.0f) return target;
  return current + d / m * maxDelta;
}

float Angle(Vec3 from, Vec3 to) {
  float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can take the ratio just past 1, where acos gives NaN.
  return std::acos(Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  float a = Angle(from, to);
  return Dot(axis, Cross(from, to)) < 0 ? -a : a;
}

float Angle(Vec2 from, Vec2 to) { return Angle(Vec3(from), Vec3(to)); }

float SignedAngle(Vec2 from, Vec2 to) {
  float a = Angle(from, to);
  // The sign is that of the cross product's z.
  return from.x * to.y - from.y * to.x < 0 ? -a : a;
}

}  // namespace engine
