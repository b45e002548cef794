#pragma once
// A text that rises and fades over a point of the world: the scripts' text effect. It is a
// label on the panel canvas's "Tips" layer at the point's place on the screen.
#include <string>

#include "engine/core/scene_object.h"
#include "engine/math/math.h"

namespace proQuillo {

// The label, or null (with a log line) when there is no main camera or panel canvas yet.
engine::SceneObject* ShowScriptTextEffect(const std::string& text, engine::Vec3 world, float seconds);

}  // namespace proQuillo
