#pragma once
// The host bridge the game talks to, chosen on the command line: the desktop host (the
// player's), the JNI host (the project's Java host activity in a JVM started here: the
// installed jar in the content root's java/ folder, else the build's, or
// QUILLO_JAVA_CLASSPATH's), or none (the bridge without an activity: one line per call).
#include <string>

#include "engine/core/engine.h"

namespace quillo {

// Puts the host's object into the engine's scene, where it survives the scene loads to
// come. False with the reason when the host cannot come up.
bool InstallHost(engine::Engine& eng, const std::string& host, std::string& error);

// The desktop's vibration: a shake of the game's main camera, while the shake switch is on.
void VibrateAsCameraShake(float seconds, float strength);

}  // namespace quillo
