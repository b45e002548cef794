#pragma once
// Designing a map's balloons around its throw: the layout's walls and zones are written with
// no balloons, the throw is played for five seeds, and the balloons are laid along the part of
// the flight that every seed shares, one after another, so that the popped count climbs through
// the three-star threshold one balloon at a time. The few extra balloons go where none of those
// flights passes before the last designed balloon. The map is then played again to confirm it.
#include <string>
#include <vector>

#include "tools/levels/level_layout.h"
#include "tools/levels/level_runner.h"

namespace quillo::levels {

struct DesignReport {
  bool ok = false;
  int balloons = 0;         // written to the map
  int threeStarSeeds = 0;   // of the five seeds, after writing
  float sharedLength = 0;   // world units of flight all seeds share
  std::string message;      // why it failed, or a summary
};

inline constexpr unsigned kSeeds[5] = {1, 2, 3, 4, 5};

DesignReport DesignMap(LevelRunner& runner, const std::filesystem::path& content, const Layout& layout);

}  // namespace quillo::levels
