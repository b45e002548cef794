// The rotation conventions everything else leans on.
#include <gtest/gtest.h>

#include "engine/math/math.h"

namespace {

using engine::Mat4;
using engine::Quat;
using engine::Vec3;

// Compares axis by axis and names the one that differs, with a tolerance because float sines and
// cosines seldom give exact zeros and ones.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << "x";
  EXPECT_NEAR(a.y, b.y, eps) << "y";
  EXPECT_NEAR(a.z, b.z, eps) << "z";
}

TEST(Math, EulerAnglesTurnAxesAsTheGameExpects) {
  struct Case { Vec3 euler, in, out; };
  // For {90, 90, 0}, x turns up into forward and y then turns forward into right. With y first, up
  // would stay up and end as forward, so the case fixes the order.
  const Case cases[] = {
      {{0, 90, 0}, Vec3::Forward(), Vec3::Right()},
      {{0, 0, 90}, Vec3::Right(), Vec3::Up()},
      {{90, 0, 0}, Vec3::Forward(), -Vec3::Up()},
      // z is applied first, then x, then y.
      {{90, 90, 0}, Vec3::Up(), Vec3::Right()},
      {{0, 90, 90}, Vec3::Right(), Vec3::Up()},
  };
  for (const Case& c : cases) ExpectNear(Quat::Euler(c.euler) * c.in, c.out);
}

TEST(Math, EulerAnglesRoundTrip) {
  const Vec3 angles[] = {{10, 20, 30}, {350, 5, 180}, {0, 270, 45}, {80, 10, 300}};
  for (Vec3 a : angles) {
    Vec3 back = Quat::Euler(a).EulerAngles();
    // Compares rotations and not angles, since different triples can mean the same turn: (100, 0,
    // 0) equals (80, 180, 180).
    EXPECT_LT(engine::Angle(Quat::Euler(back), Quat::Euler(a)), 0.01f);
    EXPECT_GE(back.x, 0.0f);
    EXPECT_LT(back.y, 360.0f);
  }
}

TEST(Math, LookAndFromToRotations) {
  ExpectNear(Quat::LookRotation({1, 0, 0}) * Vec3::Forward(), {1, 0, 0});
  ExpectNear(Quat::LookRotation({0, 0, -1}) * Vec3::Up(), {0, 1, 0});
  ExpectNear(Quat::FromToRotation({1, 0, 0}, {0, 1, 0}) * Vec3(1, 0, 0), {0, 1, 0});
  // Opposite directions have a zero cross product and so give no axis, which needs a case of its
  // own.
  ExpectNear(Quat::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vec3(1, 0, 0), {-1, 0, 0});
}

TEST(Math, MatrixInverseAndProjection) {
  Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 3, 4});
  ExpectNear((m.Inverse() * m).MultiplyPoint({5, -6, 7}), {5, -6, 7});
  Mat4 p = Mat4::Perspective(60, 0.5f, 0.3f, 100);
  // The view looks along +z, and depth runs from -1 at the near plane to 1 at the far one.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.3f}).z, -1, 1e-4);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1, 1e-4);
}

TEST(Math, VectorHelpers) {
  ExpectNear(engine::Reflect({1, -1, 0}, {0, 1, 0}), {1, 1, 0});
  EXPECT_NEAR(engine::Angle(Vec3(1, 0, 0), Vec3(0, 1, 0)), 90, 1e-4);
  // Clockwise turns are negative.
  EXPECT_NEAR(engine::SignedAngle(engine::Vec2(1, 0), engine::Vec2(0, -1)), -90, 1e-4);
  // The short way round: 10 - 350 is -340, plus 360 is 20.
  EXPECT_NEAR(engine::DeltaAngle(350, 10), 20, 1e-4);
  // The value climbs to 2 and comes back, so 3 gives 1.
  EXPECT_NEAR(engine::PingPong(3, 2), 1, 1e-5);
}

}  // namespace
