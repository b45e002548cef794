#pragma once
// Column-major 4x4 matrices (the layout OpenGL takes): m[column][row].
#include "engine/math/quaternion.h"

namespace engine {

struct Mat4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};  // columns

  static Mat4 Identity() { return {}; }
  static Mat4 Translate(Vec3 t) {
    Mat4 r;
    r.m[3][0] = t.x; r.m[3][1] = t.y; r.m[3][2] = t.z;
    return r;
  }
  static Mat4 Rotate(Quat q) {
    Mat4 r;
    Vec3 c0 = q * Vec3::Right(), c1 = q * Vec3::Up(), c2 = q * Vec3::Forward();
    r.m[0][0] = c0.x; r.m[0][1] = c0.y; r.m[0][2] = c0.z;
    r.m[1][0] = c1.x; r.m[1][1] = c1.y; r.m[1][2] = c1.z;
    r.m[2][0] = c2.x; r.m[2][1] = c2.y; r.m[2][2] = c2.z;
    return r;
  }
  static Mat4 Scale(Vec3 s) {
    Mat4 r;
    r.m[0][0] = s.x; r.m[1][1] = s.y; r.m[2][2] = s.z;
    return r;
  }
  static Mat4 TRS(Vec3 t, Quat q, Vec3 s) { return Translate(t) * Rotate(q) * Scale(s); }
  // Projections map to clip space with z in -1..1 for a camera that looks along +z.
  static Mat4 Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane);
  static Mat4 Orthographic(float halfHeight, float aspect, float nearPlane, float farPlane);

  // The products are inline: every transform's world matrix is made of them.
  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
        r.m[c][row] = s;
      }
    return r;
  }
  Vec4 operator*(Vec4 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
            m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
  }
  Vec3 MultiplyPoint(Vec3 p) const;      // with perspective divide
  Vec3 MultiplyPoint3x4(Vec3 p) const { return (*this * Vec4(p, 1.0f)).xyz(); }  // affine part only
  Vec3 MultiplyVector(Vec3 v) const { return (*this * Vec4(v, 0.0f)).xyz(); }    // no translation
  Mat4 Inverse() const;                  // general inverse; identity when singular
  Mat4 Transposed() const;
  const float* Data() const { return &m[0][0]; }
};

}  // namespace engine
