/*
 * Defines small value types for positions, directions and homogeneous coordinates, with arithmetic
 * that returns new values. Compound operators are written through the plain ones, so the two forms
 * cannot drift apart. Short products are defined here, while operations that need guards or
 * clamping are mostly declared here and defined in vector.cpp. Default construction gives zeros.
 */
#pragma once
// Two-, three- and four-component float vectors with the usual arithmetic.
#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;  // components

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // s is not tested: with IEEE floats a zero gives infinities or NaN, so Normalized checks the
  // length before it divides.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  Vec2& operator*=(float s) { return *this = *this * s; }
  // Exact comparison without tolerance; results of arithmetic that ought to match may differ in
  // the last bit.
  constexpr bool operator==(const Vec2&) const = default;

  // Saves the square root when only comparing, as ClampMagnitude does against maxLength *
  // maxLength. For (3, 4) this is 25 and Magnitude is 5.
  float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // Gives the zero vector when the length is 1e-5 or less.
  Vec2 Normalized() const;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;  // components; x right, y up, z forward (into the screen)

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 can be passed where a Vec3 is expected and lands on the plane z = 0.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  Vec3& operator*=(float s) { return *this = *this * s; }
  Vec3& operator/=(float s) { return *this = *this / s; }
  constexpr bool operator==(const Vec3&) const = default;
  // The index must be 0, 1 or 2; other values are not caught and reach z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  constexpr Vec2 xy() const { return {x, y}; }
  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // A length of 1e-5 or less gives the zero vector, which Quat::LookRotation tests for.
  Vec3 Normalized() const;

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;  // components

  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // Mat4 passes w = 1 for points and w = 0 for directions, so translation moves only the points.
  constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  constexpr Vec3 xyz() const { return {x, y, z}; }
  constexpr bool operator==(const Vec4&) const = default;
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// The small products are inline: they run in every transform and physics step.
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters: Cross(Right, Up) is Forward, and swapping the arguments flips the sign.
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Distance(Vec2 a, Vec2 b);
float Distance(Vec3 a, Vec3 b);
Vec2 Lerp(Vec2 a, Vec2 b, float t);          // t clamped to 0..1
Vec3 Lerp(Vec3 a, Vec3 b, float t);          // t clamped to 0..1
// t outside 0..1 extrapolates: t = 2 lands as far beyond b as b is from a.
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t);
inline Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }  // component-wise product
Vec3 Reflect(Vec3 direction, Vec3 normal);   // normal of unit length
// onNormal need not be of unit length; one close to zero gives the zero vector.
Vec3 Project(Vec3 v, Vec3 onNormal);
// With a planeNormal close to zero, v comes back unchanged.
Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
Vec3 ClampMagnitude(Vec3 v, float maxLength);
// Does not pass target; a negative maxDelta moves away from it.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
float Angle(Vec3 from, Vec3 to);             // unsigned, degrees, 0..180
// Negative when the turn from one to the other runs against axis; a zero dot product keeps the
// angle positive.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
float Angle(Vec2 from, Vec2 to);             // unsigned, degrees
float SignedAngle(Vec2 from, Vec2 to);       // counter-clockwise positive, degrees

}  // namespace engine
