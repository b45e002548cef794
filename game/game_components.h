#pragma once
namespace proQuillo {

// Registers every game component type for scene and template files (once per process):
// the entry component, the gameplay contact forwarders, the pointer-event relay and the panels' own components.
void RegisterGameComponents();

}  // namespace proQuillo
