#pragma once
// Checking that a player sees every balloon. Each map is built on screens of several sizes
// with the in-level panel open and everything it can show switched on (the star row, the next
// button); the screen's edges, the rectangles of the panel's images and texts, and the band
// under the next button where the host shows its ad banner are carried into the map's plane
// (z = 0). A balloon off the screen or under a panel can be popped but
// not seen. The designer asks the same views where a balloon may go. The saw must be seen and
// pressed where it rests and wherever a pull drags it down to, against the panel as it stands
// while the saw waits (the next button only shows once the saw has flown for a star).
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "tools/levels/level_runner.h"

namespace quillo::levels {

struct ScreenSize {
  int width = 0, height = 0;
};
// The reference phone screen first, then a wider and a taller one.
inline const std::vector<ScreenSize> kCheckedScreens{{540, 1124}, {1080, 1920}, {1080, 2400}};

struct WorldBox {
  engine::Vec2 min, max;  // in the map's plane
};

// What one screen shows of a map: its edges and what the panel covers, in the map's plane.
struct PlayView {
  ScreenSize screen;
  WorldBox edges;
  std::vector<std::pair<std::string, WorldBox>> covers;  // element name, its box
  std::vector<std::pair<std::string, WorldBox>> restCovers;  // shown while the saw waits at rest
  // Empty when a balloon of this radius at p is seen whole, else what hides it.
  std::string HiddenBy(engine::Vec2 p, float radius) const;
  // The same for the saw at p, against what the panel shows while the saw waits.
  std::string SawHiddenBy(engine::Vec2 p, float radius) const;
};

inline constexpr float kBalloonRadius = 0.2f;  // the balloon body's half height, world units

std::vector<PlayView> PlayViews(LevelRunner& runner, int mapIndex, const std::vector<ScreenSize>& screens = kCheckedScreens);
// Seen whole on every one of the views.
bool SeenOnAll(const std::vector<PlayView>& views, engine::Vec2 p, float radius = kBalloonRadius);

struct HiddenBalloon {
  int balloon = 0;    // index in the balloon group
  ScreenSize screen;
  std::string under;  // the panel element over it, or "off screen"
};

// The balloons of the map of this index (0..27) that a player cannot see on these screens.
std::vector<HiddenBalloon> HiddenBalloons(LevelRunner& runner, int mapIndex,
                                          const std::vector<ScreenSize>& screens = kCheckedScreens);
std::string FormatHidden(const std::vector<HiddenBalloon>& hidden);

struct HiddenSawSpot {
  engine::Vec2 pull;  // from the rest position; (0, 0): the saw at rest
  ScreenSize screen;
  std::string under;
};
// Where the saw at rest, or pulled anywhere down to the longest pull, is not seen whole on
// these views: at most one spot per screen for the rest and one for the pulls.
std::vector<HiddenSawSpot> HiddenSawSpots(const std::vector<PlayView>& views, engine::Vec2 rest, float radius);
// The same for the saw of the map of this index (0..27), at its drawn size.
std::vector<HiddenSawSpot> HiddenSaw(LevelRunner& runner, int mapIndex,
                                     const std::vector<ScreenSize>& screens = kCheckedScreens);
std::string FormatHidden(const std::vector<HiddenSawSpot>& hidden);

}  // namespace quillo::levels
