#pragma once
// Rectangles of UI elements, laid out inside their parent's rectangle.
//
// The anchored position is the placement that survives a change of the parent's size; the
// object's local position (core transform) is kept equal to the anchor point plus it, so
// that code and tweens that move the transform move the element. A local position written
// from outside is taken back into the anchored position at the next layout.
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

// An axis-aligned rectangle: its lower-left corner and its size.
struct UiRect {
  Vec2 min;   // lower-left corner
  Vec2 size;  // width, height
  Vec2 Max() const { return min + size; }
  Vec2 Center() const { return min + size * 0.5f; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

class RectTransform : public Component {
 public:
  // Layout inputs; setters keep the local position in step.
  Vec2 GetAnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 v);
  Vec2 GetAnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 v);
  Vec2 GetPivot() const { return pivot_; }
  void SetPivot(Vec2 v);
  Vec2 GetSizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 v) {
    sizeDelta_ = v;
    ++shapes_;
  }
  Vec2 GetAnchoredPosition();
  void SetAnchoredPosition(Vec2 v);

  // The rectangle in this element's own space (origin at the pivot).
  UiRect GetRect() const;
  // The same for a given parent rectangle (what ParentRect would give).
  UiRect RectIn(const UiRect& parent) const;
  // The rectangle of the parent element or canvas, in the parent's space.
  UiRect ParentRect() const;
  // Brings anchored and local position into step (see above); the UI server does the same
  // at every layout for every element it may have drifted on.
  void Sync();

 private:
  friend void RegisterUiComponents();
  friend class UiServer;  // lays out whole trees, each parent rectangle worked out once
  void SetAnchoredPositionField(Vec2 v) {
    anchoredPosition_ = v;
    ++shapes_;
  }
  // Counts every change of any rect transform's rectangle inputs (anchors, pivot, size) and
  // every anchored position set without writing the local one (main thread): unchanged, every
  // rectangle and anchor point is where the last layout found it, and only elements whose
  // local position was written from outside (WrittenElsewhere) need syncing.
  static inline uint64_t shapes_ = 0;
  // Whether a local position (this element's own, read by the caller) is not the one layout
  // or SetAnchoredPosition last wrote.
  bool WrittenElsewhere(Vec3 local) const { return !placed_ || local.x != written_.x || local.y != written_.y; }
  Vec2 AnchorPoint() const { return AnchorPointIn(ParentRect()); }
  // Where the anchored position is measured from, in the parent's space.
  Vec2 AnchorPointIn(const UiRect& parent) const;
  void SyncAt(Vec2 anchorPoint);
  void WriteLocalAt(Vec2 anchorPoint);

  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f};  // fractions of the parent's rect
  Vec2 pivot_{0.5f, 0.5f};                              // fraction of own rect
  Vec2 anchoredPosition_;                               // pivot relative to the anchor point
  Vec2 sizeDelta_{100, 100};                            // size beyond the anchors' span
  Vec2 written_;                                        // local x, y last written by layout
  bool placed_ = false;                                 // layout has written the local position
};

}  // namespace engine
