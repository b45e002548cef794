#pragma once
// engine/setup: the engine as a game run needs it, in one call each.
//
// FEATURES
//   RegisterStandardComponents: every engine component type by name (physics, render, UI,
//   audio), once per process
//   AddStandardServers: the servers in the order the frame needs them: the window pumps
//   events first and presents last, input follows it, the UI lays out after input and draws
//   before the window, then physics, web requests, tweens and audio
//
// CONFIGURED WITH
//   StandardSetup: a real window or none (headless), an audio device or the silent backend
//
// DEPENDENCIES
//   engine/core, engine/input, engine/physics, engine/render, engine/ui, engine/audio,
//   engine/tween, engine/web
#include "engine/core/engine.h"

namespace engine {

struct StandardSetup {
  bool window = true;  // a real window and GL renderer; off for headless runs
  bool sound = true;   // an audio device when one opens; off for a silent backend
};

// Registers the engine's component types for scene and template files. Safe to call again.
void RegisterStandardComponents();
void AddStandardServers(Engine& engine, const StandardSetup& setup);

}  // namespace engine
