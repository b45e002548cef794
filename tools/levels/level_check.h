#pragma once
// Checking that every map can be won: a search over the throws a player tries (pull direction
// and length, plus the map's designed throw with its long press) through the real saw,
// balloons and star rule, then the best three-star throws replayed over five seeds. Counts
// the searched throws that win one star and three stars (how hard the map is), and those
// after which the saw stays inside the view (at rest or flying on), where a player is stuck.
#include <optional>
#include <string>
#include <vector>

#include "tools/levels/level_layout.h"
#include "tools/levels/level_runner.h"

namespace quillo::levels {

struct MapCheck {
  int map = 0;             // 1-based
  int balloons = 0;
  int bestStars = -1;      // best star level a searched throw ended with
  Launch best;             // the throw that got it
  int threeStarSeeds = 0;  // of five seeds, for the best three-star throw
  int searched = 0;
  int stuck = 0;           // searched throws that left the saw inside the view
  int oneStar = 0;         // searched throws that won at least one star
  int threeStars = 0;      // searched throws that won three
  double OneStarShare() const { return searched ? static_cast<double>(oneStar) / searched : 0; }
  double ThreeStarShare() const { return searched ? static_cast<double>(threeStars) / searched : 0; }
  // The designed (or best) three-star throw holds for every seed, and no searched throw
  // leaves the player stuck.
  bool Passes() const { return threeStarSeeds >= 5 && stuck == 0; }
};

struct CheckOptions {
  bool fullSearch = true;  // false: only the designed throws
  int directions = 17;  // pull directions from 190 to 350 degrees
  std::vector<float> lengths{0.3f, 0.4f, 0.5f};
};

// The designed throw comes first in the search when the map has a layout.
MapCheck CheckMap(LevelRunner& runner, int mapIndex, const std::optional<Launch>& designed, const CheckOptions& options);
std::string FormatCheck(const MapCheck& c);

}  // namespace quillo::levels
