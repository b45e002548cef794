/*
 * Funnels every pointer and selection notification into Relay, which calls the matching slot with
 * this object and drops the event data.
 */
#include "game/ui/event_trigger_listener.h"

#include "engine/core/log.h"

namespace proQuillo {

// Callers asking for the same object share one relay, so assigning a slot replaces the callback
// another caller put there.
EventTriggerListener* EventTriggerListener::Get(engine::SceneObject* go) {
  if (!go) {
    engine::Log::Error("EventTriggerListener Get go is null");
    return nullptr;
  }
  if (auto* listener = go->GetComponent<EventTriggerListener>()) return listener;
  return go->AddComponent<EventTriggerListener>();
}

void EventTriggerListener::OnPointerClick(const engine::PointerEventData&) { Relay(onClick); }
void EventTriggerListener::OnPointerDown(const engine::PointerEventData&) { Relay(onDown); }
void EventTriggerListener::OnPointerEnter(const engine::PointerEventData&) { Relay(onEnter); }
void EventTriggerListener::OnPointerExit(const engine::PointerEventData&) { Relay(onExit); }
void EventTriggerListener::OnPointerUp(const engine::PointerEventData&) { Relay(onUp); }
void EventTriggerListener::OnSelect() { Relay(onSelect); }
void EventTriggerListener::OnUpdateSelected() { Relay(onUpdateSelect); }

// An empty slot is skipped, so callers set only the events they need. The slot is passed by
// reference and tested through its copy, so the callback that was checked is the one that runs.
void EventTriggerListener::Relay(const VoidDelegate& slot) {
  // A copy, because a callback may set its own slot anew (or clear it) while it runs.
  if (VoidDelegate call = slot) call(&GetObject());
}

}  // namespace proQuillo
