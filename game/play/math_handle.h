#pragma once
// MathHandle: the small geometry, number and date computations behind the tools facade:
// plane rotations (the saw's bounce turn), segment intersection, the point-in-polygon test,
// rotation about an axis, world-to-panel mapping, tolerant number parsing, and the compact
// "#"-separated text form of date-times. Everything but the panel resolution is a pure
// function. Angles are degrees unless a name says otherwise.
#include <span>
#include <string>
#include <string_view>

#include "engine/math/math.h"
#include "game/play/date_time.h"

namespace proQuillo {

class MainMono;

class MathHandle {
 public:
  // Panel height in reference units that the game's canvas is laid out for.
  static constexpr float kPanelReferenceHeight = 2248.0f;

  void SetCom(MainMono* com) { Com = com; }
  // Computes the panel size in reference units for the current screen: with the canvas
  // scaler's reference height h, (h / screenHeight * screenWidth, h).
  void Init(float referenceHeight, float screenWidth, float screenHeight);
  void RemoveAtAll() {}
  engine::Vec2 GetPanelReferenceResolution() const { return PanelReferenceResolution; }

  // Plane rotations, counter-clockwise by angle degrees.
  static engine::Vec2 RotaFormCenterXY(float angle, engine::Vec2 q);
  static engine::Vec3 RotaFormCenterXY(float angle, engine::Vec3 q);  // z kept
  static engine::Vec3 RotaFormCenterXZ(float angle, engine::Vec3 q);  // (x, z) turned, y kept

  // Intersection of two segments; (0, 0, 0) when they do not meet.
  static engine::Vec3 GetIntersectionXY(engine::Vec3 lineAStart, engine::Vec3 lineAEnd, engine::Vec3 lineBStart,
                                        engine::Vec3 lineBEnd);
  // The same in the xz plane: (x, 0, z) or (0, 0, 0).
  static engine::Vec3 GetIntersectionXZ(engine::Vec3 lineAStart, engine::Vec3 lineAEnd, engine::Vec3 lineBStart,
                                        engine::Vec3 lineBEnd);

  // Crossing test: whether chkP lies inside the polygon of points.
  static bool IsInSidePloy(std::span<const engine::Vec2> points, engine::Vec2 chkP);
  // x between start.x and end.x and y between start.y and end.y, bounds included, either order.
  static bool IsInsideLine(engine::Vec3 start, engine::Vec3 end, float x, float y);
  static bool BInsideSphere(engine::Vec3 center, float radius, engine::Vec3 point);
  // p rotated by Aplha radians about the axis through the origin along line (Rodrigues).
  static engine::Vec3 rtRoundLine(engine::Vec3 line, engine::Vec3 p, float Aplha);

  // The panel position, relative to the panel centre, of a main-camera viewport point, for a
  // panel 2248 reference units high on a screen of the given size.
  static engine::Vec2 Pos3D2Panel(engine::Vec3 viewportPoint, float screenWidth, float screenHeight);

  // The int32 written in str (blanks around it and a sign allowed), else 0.
  static int Str2Int(std::string_view str);
  // The decimal number written in str (blanks, sign, fraction, exponent), else 0.
  static float Str2Float(std::string_view str);

  // "2021#3#5#7#8#9" for 5 March 2021, 07:08:09.
  static std::string DateTime2String(const DateTime& date);
  // Reads the form above. Absent/empty text or a wrong piece count: a log line and the zero
  // date-time. Pieces that make no valid date-time throw std::out_of_range.
  static DateTime String2DateTime(std::string_view str);

 private:
  static engine::Vec2 RotaFormCenter(float angle, engine::Vec2 q);
  static engine::Vec3 SwitchYZ(engine::Vec3 q) { return {q.x, q.z, q.y}; }
  static engine::Vec3 GetIntersection(engine::Vec3 A1, engine::Vec3 A2, engine::Vec3 B1, engine::Vec3 B2);

  MainMono* Com = nullptr;                  // the scene entry component
  engine::Vec2 PanelReferenceResolution{};  // panel size in reference units for this screen
};

}  // namespace proQuillo
