#pragma once
namespace proQuillo {

// Registers every game component type for scene and template files (once per process):
// the entry component, the gameplay contact forwarders and the pointer-event relay.
void RegisterGameComponents();

}  // namespace proQuillo
