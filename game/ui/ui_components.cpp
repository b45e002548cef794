/*
 * Adds EventTriggerListener to the global registry under its full name, with no fields registered.
 */
#include "game/ui/ui_components.h"

#include "engine/core/component_registry.h"
#include "game/ui/event_trigger_listener.h"

namespace proQuillo {

void RegisterUiPanelComponents() {
  engine::ComponentRegistry::Global().Register<EventTriggerListener>("proQuillo.EventTriggerListener");
}

}  // namespace proQuillo
