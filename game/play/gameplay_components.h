#pragma once
// The gameplay's engine components by name, for scene and template files and for copies of
// object trees: "proQuillo.SawToothBeHav", "proQuillo.Balloon", "proQuillo.PathSphereBehav".
namespace proQuillo {

// Safe to call more than once.
void RegisterGameplayComponents();

}  // namespace proQuillo
