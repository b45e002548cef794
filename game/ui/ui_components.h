#pragma once
// Registers the panel code's components with the engine's component registry, so templates
// and scenes can name them and copies of their objects keep them: the pointer-event relay
// "proQuillo.EventTriggerListener".
namespace proQuillo {

void RegisterUiPanelComponents();

}  // namespace proQuillo
