#pragma once
// The UI server: each frame it lays out every canvas, runs the pointer over the raycast
// targets when it moved or a button changed (top-most first: later canvases by sort order,
// later siblings above earlier ones) and, in the render turn, turns the visible graphics into screen quads for the overlay.
//
// The walk of the canvases' trees is kept while the trees they stand in stay the same
// (SceneObject::TreeVersion of their roots) and no canvas comes or goes. A layout works the
// rectangles out afresh, top down, when the walk, a canvas's rectangle or sort order, or any
// rect transform's rectangle inputs changed since the last one, and syncs every element then;
// otherwise it syncs only the elements whose local position was written since. A hit test
// works the rectangles out afresh, and an element's matrix to its canvas is kept while its
// transforms stay where they were.
// The quads are made when the overlay list or Quads() is first read after a render turn,
// from the scene as it is then, so a headless frame that nobody draws makes none.
#include <cstdint>
#include <memory>
#include <optional>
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
  const std::vector<OverlayQuad>& Quads() const;

 private:
  // An object of a root canvas's tree, in drawing order.
  struct Node {
    SceneObject* object;
    RectTransform* rect;  // null on an object without one
    int parent;           // index in nodes_; -1 for the canvas's own object
    bool synced;          // a rect transform on an object without a canvas: layout moves it
    UiRect area;          // its rectangle, own space (RectTransform::GetRect)
    Vec2 anchorPoint;     // where its anchored position is measured from, parent space
    const Transform* transform = nullptr;  // the object's
    // A synced node's local x, y as the last layout left it, where the rect transform had
    // written it: while it reads the same, nobody wrote it from outside (one read of the
    // transform instead of three objects per node and layout).
    Vec2 local;
  };
  struct Element {
    Graphic* graphic;
    size_t node;
    bool prepared = false;  // Graphic::Prepare has nothing left to look up
    bool made = false;    // the matrices below were made, at the transforms' version stamp
    uint64_t stamp = 0;
    Mat4 toCanvas, fromCanvas;
  };
  struct Tree {
    Canvas* canvas;
    size_t nodeBegin, nodeEnd, elementBegin, elementEnd;
    UiRect canvasArea;  // the canvas's rectangle at the last Arrange
    UiRect laidOutArea; // and at the last full Layout
  };
  // What the rectangles and anchor points depend on beyond the canvases' rectangles and order.
  struct ArrangeStamp {
    const Scene* scene = nullptr;
    uint64_t walk = 0, canvases = 0, shapes = 0;
    bool operator==(const ArrangeStamp&) const = default;
  };
  ArrangeStamp CurrentStamp() const;
  // Whether the rectangles and anchor points of the last layout still hold.
  bool Arranged() const;

  // The walk, again when the hierarchy changed since it was made.
  void Refresh() const;
  void AddNode(SceneObject& o, int parent) const;
  // Active root canvases by sort order, bottom first.
  const std::vector<const Tree*>& SortedTrees() const;
  // Every rectangle and anchor point from the canvases down.
  void Arrange() const;
  // The element's matrix to its canvas's units, made again only when its transforms moved.
  Element& Placed(Element& el, const Canvas& canvas) const;
  // Calls onHit with each raycast target under the point, top-most first, until it returns
  // false. arranged: the rectangles are fresh from a layout just before.
  template <class F>
  void HitsTopFirst(Vec2 screen, bool arranged, F&& onHit) const;
  SceneObject* RaycastArranged(Vec2 screen, bool arranged) const;
  void BuildQuads() const;
  void RunPointer();
  // Hover, press, drag and release for a frame in which the pointer moved or a button changed.
  void PointerEvent(PointerEventData& e);
  void UpdateHover(SceneObject* hit, const PointerEventData& e);

  // What the walk was made from: the scene, the list of canvases and the tree version of
  // each canvas's root (active or not: one may come on), in the order of Canvas::All().
  bool WalkIsCurrent(const Scene* scene) const;
  mutable const Scene* scene_ = nullptr;
  mutable uint64_t canvases_ = 0;
  mutable std::vector<std::pair<const SceneObject*, uint64_t>> roots_;
  mutable std::vector<Node> nodes_;
  mutable std::vector<Element> elements_;
  mutable std::vector<Tree> trees_;
  mutable uint64_t walks_ = 0;  // counts the walks made
  mutable std::vector<const Tree*> sorted_;
  std::optional<ArrangeStamp> laidOut_;           // as the last full Layout left things
  mutable std::vector<const Tree*> laidOutTrees_;  // sorted_ as the last full Layout used it

  mutable std::vector<OverlayQuad> quads_;
  mutable bool quadsPending_ = false;  // a render turn asked for quads not yet made
  // The primary pointer.
  std::vector<Ref<SceneObject>> hovered_;  // the hit and its ancestors, innermost first
  Ref<SceneObject> pressed_;   // received down (or will receive up)
  Ref<SceneObject> clicking_;  // the click receiver found at the press
  Ref<SceneObject> dragging_;  // the drag receiver found at the press
  Ref<SceneObject> selected_;
  Vec2 pressPosition_, lastPosition_;
};

}  // namespace engine
