#pragma once
// The UI server: each frame it lays out every canvas, runs the pointer over the raycast
// targets (top-most first: later canvases by sort order, later siblings above earlier ones)
// and, in the render turn, turns the visible graphics into screen quads for the overlay.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/server.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace engine {

class UiServer : public EngineServer {
 public:
  UiServer();
  ~UiServer() override;
  // The server of the current engine; null when none was added.
  static UiServer* Get();

  // Takes its turn after the input server: layout, then the pointer.
  void BeginFrame() override;
  // Layout again (hooks and tweens moved things), then the quads, submitted to the overlay.
  void Render() override;

  // Brings every element's anchored and local positions into step.
  void Layout();
  // The top-most raycast target under a screen point (pixels, y up); null over no UI.
  SceneObject* Raycast(Vec2 screen) const;
  // Every raycast target under the point, top-most first.
  std::vector<Graphic*> RaycastAll(Vec2 screen) const;
  // Whether the pointer with this finger id (a touch, or the primary pointer when no touch
  // has that id) is over a raycast target.
  static bool IsPointerOverUi(int fingerId = -1);

  // What the last render turn submitted to the overlay, bottom first.
  const std::vector<OverlayQuad>& Quads() const { return quads_; }

 private:
  struct Element {
    Graphic* graphic;
    const Canvas* canvas;
    Mat4 toCanvas;
  };
  std::vector<const Canvas*> RootCanvases() const;
  std::vector<Element> Collect() const;  // in drawing order
  void RunPointer();
  void UpdateHover(SceneObject* hit, const PointerEventData& e);

  std::vector<OverlayQuad> quads_;
  // The primary pointer.
  std::vector<Ref<SceneObject>> hovered_;  // the hit and its ancestors, innermost first
  Ref<SceneObject> pressed_;   // received down (or will receive up)
  Ref<SceneObject> clicking_;  // the click receiver found at the press
  Ref<SceneObject> dragging_;  // the drag receiver found at the press
  Ref<SceneObject> selected_;
  Vec2 pressPosition_, lastPosition_;
};

}  // namespace engine
