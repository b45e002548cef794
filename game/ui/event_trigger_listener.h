#pragma once
// EventTriggerListener, the pointer-event relay: a component that passes the UI pointer
// notifications of its object (click, down, enter, exit, up, select, update-selected) to
// callbacks set by code, each called with the relay's own scene object.
//
//   EventTriggerListener::Get(go)->onClick = [](engine::SceneObject* o) { ... };
//
// The callbacks are code, not data: a copy of the object (Instantiate) carries a relay with
// every slot empty.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_event.h"

namespace proQuillo {

class EventTriggerListener : public engine::Component,
                             public engine::PointerClickReceiver,
                             public engine::PointerDownReceiver,
                             public engine::PointerEnterReceiver,
                             public engine::PointerExitReceiver,
                             public engine::PointerUpReceiver,
                             public engine::SelectReceiver,
                             public engine::UpdateSelectedReceiver {
 public:
  using VoidDelegate = std::function<void(engine::SceneObject* go)>;

  EventTriggerListener() = default;
  EventTriggerListener(const EventTriggerListener& o) : engine::Component(o) {}

  // The relay on go, added first when go has none; null (logged) for a null go.
  static EventTriggerListener* Get(engine::SceneObject* go);

  VoidDelegate onClick;         // press and release on the object
  VoidDelegate onDown;          // press
  VoidDelegate onEnter;         // the pointer comes over it
  VoidDelegate onExit;          // the pointer leaves it
  VoidDelegate onUp;            // release after a press on it
  VoidDelegate onSelect;        // it became the selected object
  VoidDelegate onUpdateSelect;  // every frame while selected

  void OnPointerClick(const engine::PointerEventData& e) override;
  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerEnter(const engine::PointerEventData& e) override;
  void OnPointerExit(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void OnSelect() override;
  void OnUpdateSelected() override;

 private:
  void Relay(const VoidDelegate& slot);
};

}  // namespace proQuillo
