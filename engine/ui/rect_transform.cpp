/*
 * Works out element rectangles by walking up the parents to a root canvas, and keeps each
 * transform's local position equal to anchor point plus anchored position. WriteLocalAt records
 * what it wrote; SyncAt compares against that to notice a move made from outside.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

UiRect RectTransform::GetRect() const { return RectIn(ParentRect()); }

UiRect RectTransform::RectIn(const UiRect& parent) const {
  Vec2 span = anchorMax_ - anchorMin_;
  // Anchors 0 to 1 in a parent 400 wide with a sizeDelta of -20 give 380; with pivot 0.5 the
  // rectangle starts at -190.
  Vec2 size{parent.size.x * span.x + sizeDelta_.x, parent.size.y * span.y + sizeDelta_.y};
  return {{-pivot_.x * size.x, -pivot_.y * size.y}, size};
}

UiRect RectTransform::ParentRect() const {
  Transform* parent = GetTransform().GetParent();
  if (!parent) return {};
  SceneObject& p = parent->GetObject();
  if (Canvas* canvas = p.GetComponent<Canvas>(); canvas && canvas->IsRoot()) return canvas->Rect();
  if (RectTransform* rt = p.GetComponent<RectTransform>()) return rt->GetRect();
  return {};
}

Vec2 RectTransform::AnchorPointIn(const UiRect& parent) const {
  Vec2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x, anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {parent.min.x + parent.size.x * a.x, parent.min.y + parent.size.y * a.y};
}

void RectTransform::Sync() { SyncAt(AnchorPoint()); }

void RectTransform::SyncAt(Vec2 anchorPoint) {
  Vec3 local = GetTransform().GetLocalPosition();
  // Before the first placement the local position means nothing here, so the anchored one wins.
  // Later, with the anchor point at 200, a local x moved from 210 to 230 makes the anchored x 30.
  if (placed_ && (local.x != written_.x || local.y != written_.y)) anchoredPosition_ = local.xy() - anchorPoint;
  WriteLocalAt(anchorPoint);
}

void RectTransform::WriteLocalAt(Vec2 anchorPoint) {
  Vec2 want = anchorPoint + anchoredPosition_;
  Vec3 local = GetTransform().GetLocalPosition();
  if (local.x != want.x || local.y != want.y) GetTransform().SetLocalPosition({want.x, want.y, local.z});
  written_ = want;
  placed_ = true;
}

Vec2 RectTransform::GetAnchoredPosition() {
  Sync();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  anchoredPosition_ = v;
  WriteLocalAt(AnchorPoint());
}

// Anchors and pivot move the anchor point: keep the anchored position, follow with the local one.
void RectTransform::SetAnchorMin(Vec2 v) {
  // Must come before the change: an outside move has to be measured from the old anchor point.
  Sync();
  anchorMin_ = v;
  ++shapes_;
  WriteLocalAt(AnchorPoint());
}
void RectTransform::SetAnchorMax(Vec2 v) {
  Sync();
  anchorMax_ = v;
  ++shapes_;
  WriteLocalAt(AnchorPoint());
}
void RectTransform::SetPivot(Vec2 v) {
  Sync();
  pivot_ = v;
  ++shapes_;
  WriteLocalAt(AnchorPoint());
}

}  // namespace engine
