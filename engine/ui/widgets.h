#pragma once
// Widgets the player presses: buttons, toggles (alone or in a group) and sliders. Each tints
// its target graphic for its look (normal, hovered, pressed, disabled).
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Selectable : public Component,
                   public PointerDownReceiver,
                   public PointerUpReceiver,
                   public PointerEnterReceiver,
                   public PointerExitReceiver {
 public:
  bool IsInteractable() const { return interactable_; }
  void SetInteractable(bool v);
  bool IsPressed() const { return pressed_ && hovered_; }

  // File fields.
  Ref<Graphic> targetGraphic;   // tinted for the look; the graphic on this object when absent
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;

 protected:
  friend void RegisterUiComponents();
  void OnEnable() override { ApplyLook(); }
  void OnDisable() override;
  // Interactable, enabled and on an active object.
  bool Usable() const { return interactable_ && IsActiveAndEnabled(); }
  void ApplyLook();

  bool interactable_ = true;
  bool hovered_ = false;  // the pointer is over it
  bool pressed_ = false;  // pressed on it and not yet released
};

class Button : public Selectable, public PointerClickReceiver {
 public:
  UiEvent<> onClick;  // press and release on the button while it is interactable
  void OnPointerClick(const PointerEventData& e) override;
};

class Toggle;

// At most one toggle of a group is on; with allowSwitchOff false, one always is once any is.
class ToggleGroup : public Component {
 public:
  ToggleGroup() = default;
  ToggleGroup(const ToggleGroup& o) : Component(o), allowSwitchOff(o.allowSwitchOff) {}  // members join on enable
  bool allowSwitchOff = false;
  bool AnyTogglesOn() const;
  void SetAllTogglesOff(bool notify = true);
  const std::vector<Ref<Toggle>>& Toggles() const { return toggles_; }

 private:
  friend class Toggle;
  void Join(Toggle* t);
  void Leave(Toggle* t);
  void TurnOthersOff(Toggle* on, bool notify);
  std::vector<Ref<Toggle>> toggles_;
};

class Toggle : public Selectable, public PointerClickReceiver {
 public:
  UiEvent<bool> onValueChanged;  // only when the state changes

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* GetGroup() const { return group.Get(); }
  void SetGroup(ToggleGroup* g);

  // File fields.
  Ref<Graphic> graphic;      // the check mark, shown while on
  Ref<ToggleGroup> group;

  void OnPointerClick(const PointerEventData& e) override;

 protected:
  friend void RegisterUiComponents();
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ApplyMark();
  bool isOn_ = false;
};

class Slider : public Selectable, public PointerDragReceiver {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
  UiEvent<float> onValueChanged;  // only when the value changes

  float GetValue() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float GetNormalizedValue() const;
  void SetNormalizedValue(float v) { SetValue(minValue + (maxValue - minValue) * Clamp01(v)); }

  // File fields.
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect;    // stretched from the start to the value
  Ref<RectTransform> handleRect;  // placed at the value

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerDrag(const PointerEventData& e) override;

 protected:
  friend void RegisterUiComponents();
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  void SetValueField(float v) { value_ = v; }
  void ApplyVisuals();
  void FollowPointer(Vec2 screen);
  float value_ = 0;
};

}  // namespace engine
