#pragma once
// Unit quaternions for rotations. Euler angles are degrees, applied z first, then x, then y,
// so that Euler(0, 90, 0) turns forward (0,0,1) into right (1,0,0).
#include "engine/math/vector.h"

namespace engine {

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;  // vector part and scalar part

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quat&) const = default;

  static constexpr Quat Identity() { return {}; }
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
  static Quat AngleAxis(float deg, Vec3 axis);
  static Quat FromToRotation(Vec3 from, Vec3 to);
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

  Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w,
            w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Rotates v.
  Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
  }
  Quat Inverse() const { return {-x, -y, -z, w}; }  // conjugate of a unit quaternion
  Quat Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    return m < 1e-12f ? Identity() : Quat{x / m, y / m, z / m, w / m};
  }
  Vec3 EulerAngles() const;      // degrees, each in 0..360
};

inline float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
float Angle(Quat a, Quat b);  // degrees between two rotations, 0..180
Quat Slerp(Quat a, Quat b, float t);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

}  // namespace engine
