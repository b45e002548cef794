#pragma once
// Column-major 4x4 matrices (the layout OpenGL takes): m[column][row].
#include "engine/math/quaternion.h"

namespace engine {

struct Mat4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};  // columns

  static Mat4 Identity() { return {}; }
  static Mat4 Translate(Vec3 t);
  static Mat4 Rotate(Quat q);
  static Mat4 Scale(Vec3 s);
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  // Projections map to clip space with z in -1..1 for a camera that looks along +z.
  static Mat4 Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane);
  static Mat4 Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);

  Mat4 operator*(const Mat4& o) const;
  Vec4 operator*(Vec4 v) const;
  Vec3 MultiplyPoint(Vec3 p) const;      // with perspective divide
  Vec3 MultiplyPoint3x4(Vec3 p) const;   // affine part only
  Vec3 MultiplyVector(Vec3 v) const;     // no translation
  Mat4 Inverse() const;                  // general inverse; identity when singular
  Mat4 Transposed() const;
  const float* Data() const { return &m[0][0]; }
};

}  // namespace engine
