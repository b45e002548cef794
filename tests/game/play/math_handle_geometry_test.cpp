// Plane rotations, segment intersection, the polygon test, rotation about an axis and the
// world-to-panel mapping of the math service.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/play/math_handle.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using proQuillo::MathHandle;

// Checks the static geometry functions against small cases worked out by hand, most of them in
// tables run through one loop. This helper compares vectors part by part with an absolute
// tolerance, since the rotations go through floating-point sines and cosines. Only the last test
// makes a MathHandle object, which has to be given its sizes by Init before its panel resolution
// is read.
void ExpectNear(Vec3 actual, Vec3 expected, float tol = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST(MathHandleRotation, TurnsCounterClockwiseInItsPlaneAndKeepsTheThirdAxis) {
  struct Case {
    float angle;
    Vec3 q, xy;
  };
  const std::vector<Case> cases = {
      {90, {1, 0, 5}, {0, 1, 5}},
      {180, {1, 2, 3}, {-1, -2, 3}},
      {-90, {0, 1, 0}, {1, 0, 0}},
      {360, {3, -4, 7}, {3, -4, 7}},
      {45, {1, 0, 0}, {std::sqrt(0.5f), std::sqrt(0.5f), 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    ExpectNear(MathHandle::RotaFormCenterXY(c.angle, c.q), c.xy);
    Vec2 flat = MathHandle::RotaFormCenterXY(c.angle, c.q.xy());
    // The flat overload must agree with the spatial one on x and y.
    ExpectNear({flat, 0}, {c.xy.x, c.xy.y, 0});
  }
  // Here z takes the part of y: x becomes x cos - z sin = -5 and z becomes x sin + z cos = 1,
  // while y is kept.
  ExpectNear(MathHandle::RotaFormCenterXZ(90, {1, 0, 5}), {-5, 0, 1});
  ExpectNear(MathHandle::RotaFormCenterXZ(180, {1, 2, 3}), {-1, 2, -3});
  ExpectNear(MathHandle::RotaFormCenterXZ(45, {1, 0, 0}), {std::sqrt(0.5f), 0, std::sqrt(0.5f)});
}

TEST(MathHandleIntersection, SegmentsInTheXYPlane) {
  struct Case {
    const char* what;
    Vec3 a1, a2, b1, b2, expected;
  };
  // The zero vector is the answer whenever there is no single crossing, even for segments that
  // overlap on one line. Vertical segments have no slope and need their own route: at x = 1 the
  // line from (0, 0) to (4, 2) has y = 0.5. In the case beyond segment A the lines meet at (2, 2),
  // but A ends at (1, 1). End points count as part of a segment.
  const std::vector<Case> cases = {
      {"crossing diagonals", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, {1, 1, 0}},
      {"same line, apart", {0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {0, 0, 0}},
      {"parallel", {0, 0, 0}, {2, 2, 0}, {0, 1, 0}, {2, 3, 0}, {0, 0, 0}},
      {"both vertical", {1, 0, 0}, {1, 5, 0}, {1, 2, 0}, {1, 8, 0}, {0, 0, 0}},
      {"both horizontal", {0, 1, 0}, {4, 1, 0}, {1, 1, 0}, {3, 1, 0}, {0, 0, 0}},
      {"A vertical", {1, -1, 0}, {1, 3, 0}, {0, 0, 0}, {4, 2, 0}, {1, 0.5f, 0}},
      {"B vertical", {0, 0, 0}, {4, 2, 0}, {3, 5, 0}, {3, -5, 0}, {3, 1.5f, 0}},
      {"lines cross beyond segment A", {0, 0, 0}, {1, 1, 0}, {0, 4, 0}, {4, 0, 0}, {0, 0, 0}},
      {"touching at an end point", {0, 0, 0}, {2, 0, 0}, {2, -1, 0}, {2, 1, 0}, {2, 0, 0}},
      {"z ignored", {0, 0, 7}, {2, 2, -3}, {0, 2, 1}, {2, 0, 9}, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectNear(MathHandle::GetIntersectionXY(c.a1, c.a2, c.b1, c.b2), c.expected);
  }
}

TEST(MathHandleIntersection, XZPlaneSwapsYAndZAroundTheSameRule) {
  // The y values 9, -4 and 1 play no part, and the result has y = 0.
  ExpectNear(MathHandle::GetIntersectionXZ({0, 9, 0}, {2, 9, 2}, {0, -4, 2}, {2, 1, 0}), {1, 0, 1});
  ExpectNear(MathHandle::GetIntersectionXZ({0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}), {0, 0, 0});
  ExpectNear(MathHandle::GetIntersectionXZ({1, 0, 0}, {1, 0, 4}, {0, 0, 0}, {4, 0, 2}), {1, 0, 0.5f});
}

TEST(MathHandlePolygon, CrossingTest) {
  const std::vector<Vec2> square = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  // The point (3, 3) lies within the L's bounding box but outside the L, so a plain box test would
  // get it wrong.
  const std::vector<Vec2> ell = {{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};  // an L shape
  struct Case {
    const std::vector<Vec2>* poly;
    Vec2 p;
    bool inside;
  };
  const std::vector<Case> cases = {
      {&square, {1, 1}, true},   {&square, {3, 1}, false},  {&square, {-1, 1}, false},
      {&square, {1, 3}, false},  {&square, {1.9f, 0.1f}, true},
      {&ell, {0.5f, 3}, true},   {&ell, {3, 0.5f}, true},   {&ell, {3, 3}, false},  // the L's notch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_EQ(MathHandle::IsInSidePloy(*c.poly, c.p), c.inside);
  }
  // A polygon without corners contains nothing, and asking must not read a first or last corner.
  EXPECT_FALSE(MathHandle::IsInSidePloy(std::vector<Vec2>{}, {0, 0}));
}

TEST(MathHandleBounds, InsideLineBoundsIncludedEitherOrderAndSphereStrict) {
  // The test is on the box spanned by the two ends, not on the line: (2, 0) is a corner of that
  // box, far from the diagonal.
  EXPECT_TRUE(MathHandle::IsInsideLine({2, 2, 0}, {0, 0, 0}, 2, 0));   // corner, reversed order
  EXPECT_TRUE(MathHandle::IsInsideLine({0, 3, 0}, {4, 1, 0}, 1, 2));
  EXPECT_FALSE(MathHandle::IsInsideLine({0, 0, 0}, {2, 2, 0}, 2.001f, 1));
  EXPECT_FALSE(MathHandle::IsInsideLine({0, 0, 0}, {2, 2, 0}, 1, -0.001f));
  // The first point is 1.9 from the centre, within the radius of 2; the next is exactly 2 away.
  EXPECT_TRUE(MathHandle::BInsideSphere({1, 1, 1}, 2, {1, 2.9f, 1}));
  EXPECT_FALSE(MathHandle::BInsideSphere({1, 1, 1}, 2, {1, 3, 1}));  // on the surface is outside
}

TEST(MathHandleAxisRotation, RodriguesAboutAnAxisThroughTheOrigin) {
  const float half = engine::kPi / 2;
  ExpectNear(MathHandle::rtRoundLine({0, 0, 1}, {1, 0, 0}, half), {0, 1, 0});
  ExpectNear(MathHandle::rtRoundLine({0, 0, 5}, {1, 0, 0}, half), {0, 1, 0});  // axis length does not matter
  // The turn is right-handed and in radians: a quarter turn about +y takes +x to -z.
  ExpectNear(MathHandle::rtRoundLine({0, 1, 0}, {1, 0, 0}, half), {0, 0, -1});
  ExpectNear(MathHandle::rtRoundLine({1, 1, 1}, {2, 2, 2}, 1.234f), {2, 2, 2});  // on the axis: unchanged
  // A third of a turn about the diagonal cycles the axes.
  ExpectNear(MathHandle::rtRoundLine({1, 1, 1}, {1, 0, 0}, 2 * engine::kPi / 3), {0, 1, 0});
}

TEST(MathHandlePanel, ViewportPointsMapToTheReferencePanel) {
  struct Case {
    Vec3 viewport;
    float w, h;
    Vec2 expected;
  };
  // The panel is 2248 high and as wide as the screen's shape makes it: 2248 x 1080 / 2160 = 1124,
  // so the right edge is at 562. The origin is the centre, so x = 0.75 on a 540 x 1124 screen
  // gives 0.25 x 1080 = 270. The viewport's z has no effect.
  const std::vector<Case> cases = {
      {{0.5f, 0.5f, 10}, 1080, 2160, {0, 0}},
      {{1, 1, 10}, 1080, 2160, {562, 1124}},
      {{0, 0, 3}, 1080, 2160, {-562, -1124}},
      {{1, 0.25f, 0}, 1080, 2248, {540, -562}},
      {{0.75f, 1, 0}, 540, 1124, {270, 1124}},
  };
  for (const Case& c : cases) {
    Vec2 p = MathHandle::Pos3D2Panel(c.viewport, c.w, c.h);
    EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
  }
  MathHandle math;
  // The first argument is the reference height and the other two are the screen size, giving a
  // width of 2248 x 1080 / 2160 = 1124.
  math.Init(2248, 1080, 2160);
  EXPECT_NEAR(math.GetPanelReferenceResolution().x, 1124, 1e-3f);
  EXPECT_FLOAT_EQ(math.GetPanelReferenceResolution().y, 2248);
}

}  // namespace
