#pragma once
// Canvases: the roots of UI trees, drawn over the 3D view in order of their sort order, and
// the scaler that fits a reference resolution to the screen.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class CanvasScaler : public Component {
 public:
  enum class Mode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  Mode mode = Mode::ScaleWithScreenSize;
  Vec2 referenceResolution{1080, 2248};  // the size the layouts were made for
  float matchWidthOrHeight = 0;          // 0 fits the width, 1 the height, between: both
  float scaleFactor = 1;                 // for ConstantPixelSize

  // Screen pixels per canvas unit for a screen of the given size.
  float ScaleFor(Vec2 screen) const;
};

class Canvas : public Component {
 public:
  Canvas() = default;
  Canvas(const Canvas& o) : Component(o), sortOrder(o.sortOrder) {}
  ~Canvas() override;
  int sortOrder = 0;  // higher canvases are drawn above and hit first

  // Every canvas created in a live scene and not yet destroyed, in the order they were
  // created: the UI server's list, kept instead of searched for.
  static const std::vector<Canvas*>& All();
  // Moves whenever All() gains or loses a canvas.
  static uint64_t AllVersion();

  // A canvas with no canvas above it lays out and draws its tree.
  bool IsRoot() const;
  // Screen pixels per canvas unit.
  float ScaleFactor() const;
  // The canvas area in canvas units, centred on its origin.
  UiRect Rect() const;
  Vec2 Size() const;
  // From canvas units (origin at the centre) to screen pixels (y up) and back.
  Vec2 ToScreen(Vec2 canvasPoint) const;
  Vec2 FromScreen(Vec2 screenPoint) const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace engine

namespace engine {

// The root canvas an object is drawn on; null when it is on none.
Canvas* RootCanvasOf(const Transform& t);
// From an element's own space to its root canvas's units.
Mat4 ToCanvasMatrix(const Transform& element, const Canvas& canvas);
// A screen point (pixels, y up) in an element's own space; false when it is on no canvas.
bool ScreenPointToLocal(const Transform& element, Vec2 screen, Vec2& local);
// The screen point (pixels, y up) at the centre of an element's rectangle; false when it has
// no rect transform or is on no canvas.
bool ScreenCentreOf(const Transform& element, Vec2& screen);
// The screen rectangle (pixels, y up) that holds an element's rectangle; false as above.
bool ScreenRectOf(const Transform& element, UiRect& screen);

}  // namespace engine
