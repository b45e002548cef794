#pragma once
// Builders for the desktop host's own screens: boxes, labels and buttons laid out on the
// host's canvas (the game's 1080 x 2248 reference, drawn above every game canvas).
#include <functional>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/math/math.h"
#include "engine/ui/ui.h"

namespace AndroidInvoke::desktop {

// Where a box sits in its parent: anchors (fractions of the parent), size beyond them and
// the offset of its pivot (its centre) from the anchor point.
struct Place {
  engine::Vec2 anchorMin{0.5f, 0.5f};
  engine::Vec2 anchorMax{0.5f, 0.5f};
  engine::Vec2 size{0, 0};
  engine::Vec2 offset{0, 0};
};

inline Place Fill() { return {{0, 0}, {1, 1}, {0, 0}, {0, 0}}; }

// The host's canvas under parent, above every game canvas.
engine::SceneObject* HostCanvas(engine::SceneObject& parent);
// A solid box; blocks the pointer for what lies below when blocks is set.
engine::SceneObject* Box(engine::SceneObject& parent, const std::string& name, const Place& place, engine::Color color,
                         bool blocks);
// A label filling its parent (or placed), never in the pointer's way.
engine::Text* Label(engine::SceneObject& parent, const std::string& name, const std::string& text, int fontSize,
                    engine::Color color, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                    const Place& place = Fill());
// A button with a caption.
engine::Button* ButtonBox(engine::SceneObject& parent, const std::string& name, const std::string& caption,
                          const Place& place, std::function<void()> onClick);

}  // namespace AndroidInvoke::desktop
