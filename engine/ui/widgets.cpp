/*
 * Turns pointer events and script calls into widget state, then shows that state on the linked
 * graphics. Selectable keeps the hover and press flags and tints from them; Button, Toggle and
 * Slider add their own reactions and act only while Usable(). A toggle joins its group when
 * enabled and leaves when disabled, and Toggle::Set and ToggleGroup::TurnOthersOff call each other
 * to keep one member on. Slider input ends in Slider::Set, which limits the value, moves the fill
 * and handle, and then notifies.
 */
#include "engine/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

// ---- selectable ----

void Selectable::SetInteractable(bool v) {
  interactable_ = v;
  // The press is dropped so that a widget made interactable again does not come back looking
  // pressed. The hover flag stays, as the pointer may still be over it.
  if (!v) pressed_ = false;
  ApplyLook();
}

void Selectable::OnDisable() {
  hovered_ = pressed_ = false;
  ApplyLook();
}

void Selectable::ApplyLook() {
  Graphic* g = targetGraphic.Get();
  if (!g) g = GetObject().GetComponent<Graphic>();
  if (!g) return;
  // Disabled wins over the rest. A press shows only while the pointer is also over the widget:
  // dragging off gives normalColor, and dragging back gives pressedColor again, because leaving
  // does not clear pressed_.
  Color c = !interactable_ ? disabledColor : (pressed_ && hovered_) ? pressedColor : hovered_ ? highlightedColor : normalColor;
  g->SetTint(c);
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!Usable()) return;
  pressed_ = true;
  // A press can come without an enter event before it. Both flags are needed for the pressed look
  // and for IsPressed().
  hovered_ = true;
  ApplyLook();
}
void Selectable::OnPointerUp(const PointerEventData&) {
  // Not guarded by Usable(), so a release clears the press even if the widget was disabled in
  // between.
  pressed_ = false;
  ApplyLook();
}
void Selectable::OnPointerEnter(const PointerEventData&) {
  hovered_ = true;
  ApplyLook();
}
void Selectable::OnPointerExit(const PointerEventData&) {
  hovered_ = false;
  ApplyLook();
}

// ---- button ----

void Button::OnPointerClick(const PointerEventData&) {
  if (Usable()) onClick.Invoke();
}

// ---- toggle group ----

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool keep = allowSwitchOff;
  // Without this, Toggle::Set would switch the last lit member straight back on. The group's own
  // setting is restored after the loop.
  allowSwitchOff = true;
  for (auto t : toggles_)
    if (t) t->Set(false, notify);
  allowSwitchOff = keep;
}

void ToggleGroup::Join(Toggle* t) {
  // Members that were destroyed leave null refs; they are swept out here and in Leave, and the
  // other loops skip them.
  std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(Ref<Toggle>(t));
}

void ToggleGroup::Leave(Toggle* t) {
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::TurnOthersOff(Toggle* on, bool notify) {
  auto members = toggles_;  // a listener may change the group
  for (auto& t : members)
    if (t && t.Get() != on && t->IsOn()) t->Set(false, notify);
}

// ---- toggle ----

void Toggle::SetGroup(ToggleGroup* g) {
  if (ToggleGroup* old = group.Get()) old->Leave(this);
  group = Ref<ToggleGroup>(g);
  // An inactive toggle only remembers the group; OnEnable joins it later.
  if (g && IsActiveAndEnabled()) {
    g->Join(this);
    if (isOn_) g->TurnOthersOff(this, true);
  }
}

void Toggle::OnEnable() {
  if (ToggleGroup* g = group.Get()) g->Join(this);
  ApplyMark();
  Selectable::OnEnable();
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group.Get()) g->Leave(this);
  Selectable::OnDisable();
}

void Toggle::Set(bool on, bool notify) {
  bool before = isOn_;
  if (before == on) return;
  // The new state is stored before the group is asked. AnyTogglesOn() then no longer counts a
  // toggle going off, and the members that TurnOthersOff switches off see this one on and stay off
  // instead of relighting.
  isOn_ = on;
  ToggleGroup* g = group.Get();
  if (g && g->IsActiveAndEnabled() && IsActiveAndEnabled()) {
    // Turning the last one off in a group that does not allow it keeps it on.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->TurnOthersOff(this, notify);
    }
  }
  ApplyMark();
  // A refused switch-off is silent: the only lit toggle, set to false, is put back to true, equals
  // before, and no event fires. When others are turned off, their events come before this one.
  if (notify && isOn_ != before) onValueChanged.Invoke(isOn_);
}

void Toggle::ApplyMark() {
  if (Graphic* mark = graphic.Get()) mark->SetFade(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (Usable()) SetIsOn(!isOn_);
}

// ---- slider ----

float Slider::GetNormalizedValue() const {
  // Also works with the ends swapped: minValue 10, maxValue 0 and value 2.5 give -7.5 / -10 =
  // 0.75. Equal ends would divide by zero, so they give 0.
  return maxValue == minValue ? 0.0f : Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::Set(float v, bool notify) {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == value_) {
    // The visuals are placed even when the value is unchanged. OnEnable relies on this, since a
    // loaded value already in range ends here.
    ApplyVisuals();
    return;
  }
  value_ = v;
  ApplyVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::OnEnable() {
  Set(value_, false);  // the file's value, clamped, and the visuals to match
  Selectable::OnEnable();
}

void Slider::ApplyVisuals() {
  float n = GetNormalizedValue();
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = vertical ? 1 : 0;
  // Replaces the coordinate on the slider's axis and keeps the other, so the cross-axis anchors
  // set in the layout survive.
  auto along = [axis](Vec2 v, float f) {
    if (axis == 0) v.x = f;
    else v.y = f;
    return v;
  };
  if (RectTransform* fill = fillRect.Get()) {
    Vec2 lo = fill->GetAnchorMin(), hi = fill->GetAnchorMax();
    // With a normalized value of 0.25, LeftToRight fills from 0 to 0.25 with the handle at 0.25;
    // RightToLeft fills from 0.75 to 1 with the handle at 0.75.
    fill->SetAnchorMin(along(lo, reversed ? 1 - n : 0));
    fill->SetAnchorMax(along(hi, reversed ? 1 : n));
  }
  if (RectTransform* handle = handleRect.Get()) {
    float at = reversed ? 1 - n : n;
    handle->SetAnchorMin(along(handle->GetAnchorMin(), at));
    handle->SetAnchorMax(along(handle->GetAnchorMax(), at));
  }
}

void Slider::FollowPointer(Vec2 screen) {
  // The track is the fill's parent (the fill area), or the slider itself.
  RectTransform* track = nullptr;
  if (RectTransform* fill = fillRect.Get())
    if (Transform* p = fill->GetTransform().GetParent()) track = p->GetObject().GetComponent<RectTransform>();
  if (!track) track = GetObject().GetComponent<RectTransform>();
  Vec2 local;
  if (!track || !ScreenPointToLocal(track->GetTransform(), screen, local)) return;
  UiRect r = track->GetRect();
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  float n = vertical ? InverseLerp(r.min.y, r.Max().y, local.y) : InverseLerp(r.min.x, r.Max().x, local.x);
  // Mirrors ApplyVisuals: on a RightToLeft slider, a pointer a quarter of the way from the left
  // edge gives 0.75. SetNormalizedValue clamps, so dragging past an end holds the value there.
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (Usable()) FollowPointer(e.position);
}

void Slider::OnPointerDrag(const PointerEventData& e) {
  if (Usable()) FollowPointer(e.position);
}

}  // namespace engine
