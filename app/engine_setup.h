#pragma once
// Which servers and component types a run of the game has.
#include "engine/core/engine.h"

namespace quillo {

struct EngineSetup {
  bool window = true;   // a real window and GL renderer; off for headless runs
  bool sound = true;    // an audio device when one opens; off for a silent backend
};

// Registers every engine and game component type by name (once per process).
void RegisterEngineComponents();
// Adds the servers in the order the frame needs them: the window pumps events first and
// presents last, input follows it, the UI lays out after input and draws before the window.
void AddServers(engine::Engine& engine, const EngineSetup& setup);

}  // namespace quillo
