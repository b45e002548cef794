#pragma once
namespace proQuillo {

// Registers every game component type for scene and template files (once per process):
// the entry component, the gameplay contact forwarders, the pointer-event relay, the panels'
// own components, the network host component, the update stage's components and the Lua host;
// the game's text effects are loaded from the update stage's archives.
void RegisterGameComponents();

}  // namespace proQuillo
