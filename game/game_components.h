#pragma once
namespace proQuillo {

// Registers every game component type for scene and template files (once per process):
// the entry component, the gameplay contact forwarders, the pointer-event relay, the panels'
// own components, the network host component and the Lua host.
void RegisterGameComponents();

}  // namespace proQuillo
