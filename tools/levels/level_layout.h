#pragma once
// Level layouts: what a map is made from before its balloons are placed (the saw and camera
// anchors, walls, wind and velocity zones) together with the throw it is designed around, and
// the writer that turns a layout plus balloon positions into the map template the game loads.
//
// layouts.json holds { "maps": [ layout, ... ] } with, per layout:
//   "map": 1..28, "saw": [x, y], "sawScale": 1, "camera": [x, y] (at z = -10),
//   "pull": [x, y], "longPress": seconds (optional),
//   "teaches": "throw" | "wall" | "velocity" | "wind" | "longPress" (the mechanic an early map
//   teaches: its three stars need it), "needs": the same for a later map (the idea its three
//   stars need: a bank off a wall, a zone that must be used), "spacing": the least distance between two balloons,
//   "walls" / "wind" / "velocity": [[x, y, width, height, degrees], ...] (a zone points along
//   its own +x, turned by the degrees).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "tools/levels/level_runner.h"

namespace quillo::levels {

// The saw's sphere collider at scale 1 and the balloon's trigger sphere, world units.
inline constexpr float kSawRadius = 0.15f;
inline constexpr float kTriggerRadius = 0.18f;

struct Box {
  engine::Vec2 centre;
  engine::Vec2 size;
  float degrees = 0;
  // Distance from the point to the box outline in the plane (0 inside).
  float Distance(engine::Vec2 p) const;
};

struct Layout {
  int map = 0;  // 1-based, as in Map/MapN
  engine::Vec2 saw;
  float sawScale = 1;
  engine::Vec2 camera;
  Launch launch;
  unsigned teaches = 0;  // a Mechanic (level_curve.h); 0: a plain throw
  float spacing = 0;     // 0: the designer's default
  std::vector<Box> walls, wind, velocity;
};

// The layouts in the file, in file order; empty with a message in error when it is broken.
std::vector<Layout> ReadLayouts(const std::filesystem::path& file, std::string& error);

// The map template text for a layout and its balloons (z = 0).
std::string MapJson(const Layout& layout, const std::vector<engine::Vec2>& balloons);
bool WriteMap(const std::filesystem::path& content, const Layout& layout, const std::vector<engine::Vec2>& balloons);

// The star thresholds of a map index (0..27): one, two and three stars.
std::vector<int> Thresholds(int mapIndex);

}  // namespace quillo::levels
