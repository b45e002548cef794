/*
 * Geometry helpers for screen and world points: turning points about the origin or an axis,
 * crossing two segments, and testing points against a box, polygon or sphere. Most variants reduce
 * to one 2D routine: the XZ versions put z in the place of y, call it and put the result back. The
 * crossing code finds where the two infinite lines meet, then keeps the point only if both
 * segments contain it.
 */
#include <cmath>

#include "game/play/math_handle.h"

namespace proQuillo {

using engine::Vec2;
using engine::Vec3;

void MathHandle::Init(float referenceHeight, float screenWidth, float screenHeight) {
  // The height is fixed and the width follows the screen's shape: a reference height of 1000 on a
  // 400 by 800 screen gives 500 by 1000.
  PanelReferenceResolution = {referenceHeight / screenHeight * screenWidth, referenceHeight};
}

Vec2 MathHandle::RotaFormCenter(float angle, Vec2 q) {
  float rad = angle * engine::kDeg2Rad;
  // Positive angles turn x towards y, so (1, 0) at 90 degrees becomes about (0, 1).
  float c = std::cos(rad), s = std::sin(rad);
  return {q.x * c - q.y * s, q.x * s + q.y * c};
}

Vec2 MathHandle::RotaFormCenterXY(float angle, Vec2 q) { return RotaFormCenter(angle, q); }

Vec3 MathHandle::RotaFormCenterXY(float angle, Vec3 q) { return {RotaFormCenter(angle, {q.x, q.y}), q.z}; }

Vec3 MathHandle::RotaFormCenterXZ(float angle, Vec3 q) {
  Vec2 r = RotaFormCenter(angle, {q.x, q.z});
  return {r.x, q.y, r.y};
}

Vec3 MathHandle::GetIntersectionXY(Vec3 lineAStart, Vec3 lineAEnd, Vec3 lineBStart, Vec3 lineBEnd) {
  return GetIntersection(lineAStart, lineAEnd, lineBStart, lineBEnd);
}

Vec3 MathHandle::GetIntersectionXZ(Vec3 lineAStart, Vec3 lineAEnd, Vec3 lineBStart, Vec3 lineBEnd) {
  // GetIntersection answers with z = 0, so after the last swap the result lies at y = 0 whatever
  // heights the inputs had.
  return SwitchYZ(GetIntersection(SwitchYZ(lineAStart), SwitchYZ(lineAEnd), SwitchYZ(lineBStart), SwitchYZ(lineBEnd)));
}

// Slope-intercept intersection of the lines through both segments, kept only when the point
// lies on both segments (their bounding boxes, bounds included).
Vec3 MathHandle::GetIntersection(Vec3 A1, Vec3 A2, Vec3 B1, Vec3 B2) {
  const bool aVertical = A1.x == A2.x, bVertical = B1.x == B2.x;
  // Two vertical or two horizontal lines count as not crossing even when they overlap. Zero is the
  // answer for no crossing, and a crossing at the origin gives the same value.
  if ((aVertical && bVertical) || (A1.y == A2.y && B1.y == B2.y)) return Vec3::Zero();
  float mB = 0, cB = 0, mA = 0, cA = 0;
  if (!bVertical) {
    mB = (B2.y - B1.y) / (B2.x - B1.x);
    cB = B1.y - B1.x * mB;
  }
  float x, y;
  if (!aVertical) {
    mA = (A2.y - A1.y) / (A2.x - A1.x);
    cA = A1.y - A1.x * mA;
    if (!bVertical) {
      if (mB == mA) return Vec3::Zero();  // parallel: no finite crossing
      // From (0,0)-(4,4) and (0,4)-(4,0): mA = 1, cA = 0, mB = -1, cB = 4, so x = -4 / -2 = 2 and
      // y = 2.
      x = (cA - cB) / (mB - mA);
      y = mB * x + cB;
    } else {
      x = B1.x;
      y = mA * x + cA;
    }
  } else {
    // B cannot be vertical here because that pair returned earlier, so mB and cB are set.
    x = A1.x;
    y = mB * x + cB;
  }
  if (!std::isfinite(x) || !std::isfinite(y)) return Vec3::Zero();
  if (IsInsideLine(A1, A2, x, y) && IsInsideLine(B1, B2, x, y)) return {x, y, 0};
  return Vec3::Zero();
}

bool MathHandle::IsInsideLine(Vec3 start, Vec3 end, float x, float y) {
  return x >= std::min(start.x, end.x) && x <= std::max(start.x, end.x) && y >= std::min(start.y, end.y) &&
         y <= std::max(start.y, end.y);
}

bool MathHandle::IsInSidePloy(std::span<const Vec2> points, Vec2 chkP) {
  bool inside = false;
  if (points.empty()) return inside;
  size_t j = points.size() - 1;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec2 pi = points[i], pj = points[j];
    // Each edge includes its upper end but not its lower one, so a ray through a shared corner is
    // not counted twice. A horizontal edge never spans, which keeps the division below from having
    // a zero divisor.
    const bool spans = (chkP.y > pi.y && chkP.y <= pj.y) || (chkP.y > pj.y && chkP.y <= pi.y);
    if (spans && (chkP.x >= pi.x || chkP.x >= pj.x)) {
      float edgeX = pi.x + (chkP.y - pi.y) / (pj.y - pi.y) * (pj.x - pi.x);
      // Each edge to the left of the point flips the answer; an odd number of flips means inside.
      if (chkP.x > edgeX) inside = !inside;
    }
    j = i;
  }
  return inside;
}

bool MathHandle::BInsideSphere(Vec3 center, float radius, Vec3 point) { return engine::Distance(point, center) < radius; }

Vec3 MathHandle::rtRoundLine(Vec3 line, Vec3 p, float Aplha) {
  const Vec3 k = line.Normalized();
  const float c = std::cos(Aplha), s = std::sin(Aplha);
  // Rodrigues' rotation of p about the axis through the origin along line. The angle is in radians
  // here, while RotaFormCenter takes degrees.
  return p * c + engine::Cross(k, p) * s + k * (engine::Dot(k, p) * (1 - c));
}

Vec2 MathHandle::Pos3D2Panel(Vec3 viewportPoint, float screenWidth, float screenHeight) {
  const float panelWidth = kPanelReferenceHeight / screenHeight * screenWidth;
  return {(viewportPoint.x - 0.5f) * panelWidth, (viewportPoint.y - 0.5f) * kPanelReferenceHeight};
}

}  // namespace proQuillo
