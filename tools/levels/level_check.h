#pragma once
// Checking that every map can be won: a search over the throws a player tries (pull direction
// and length, plus the map's designed throw with its long press) through the real saw,
// balloons and star rule, then the best three-star throws replayed over five seeds. Counts
// the searched throws that win one star and three stars (how hard the map is), those after
// which the saw stays inside the view (at rest or flying on), where a player is stuck, and,
// given the map's layout, the three-star throws that left out the mechanic the map teaches.
#include <optional>
#include <string>
#include <vector>

#include "tools/levels/level_curve.h"
#include "tools/levels/level_layout.h"
#include "tools/levels/level_runner.h"

namespace quillo::levels {

// The seeds of the bounce turns: the search flies the first, three stars must hold for all.
inline constexpr unsigned kSeeds[5] = {1, 2, 3, 4, 5};

struct MapCheck {
  int map = 0;             // 1-based
  int balloons = 0;
  int bestStars = -1;      // best star level a searched throw ended with
  Launch best;             // the throw that got it
  int threeStarSeeds = 0;  // of five seeds, for the best three-star throw
  bool hasDesigned = false;
  int designedSeeds = 0;   // of five seeds, for the designed throw
  int searched = 0;
  int stuck = 0;           // searched throws that left the saw inside the view
  int oneStar = 0;         // searched throws that won at least one star
  int threeStars = 0;      // searched throws that won three
  unsigned teaches = kPlainThrow;
  int threeWithoutMechanic = 0;  // three-star throws without the mechanic the map teaches
  double OneStarShare() const { return searched ? static_cast<double>(oneStar) / searched : 0; }
  double ThreeStarShare() const { return searched ? static_cast<double>(threeStars) / searched : 0; }
  MapShares Shares() const { return {map, searched, oneStar, threeStars, teaches, threeWithoutMechanic}; }
  // The designed throw (or, without one, the best) wins three stars on every seed, and no
  // searched throw leaves the player stuck.
  bool Passes() const { return (hasDesigned ? designedSeeds : threeStarSeeds) >= 5 && stuck == 0; }
};

struct CheckOptions {
  bool fullSearch = true;  // false: only the designed throws
  int directions = 33;     // pull directions from 190 to 350 degrees, 5 degrees apart
  std::vector<float> lengths{0.3f, 0.4f, 0.5f};
};

// The throws searched: the designed one first (when there is one), then every direction at
// every length, each also with the designed long press when the designed throw has one.
std::vector<Launch> SearchedLaunches(const std::optional<Launch>& designed, const CheckOptions& options);

// With a layout, the flights are recorded to see the mechanics they used.
MapCheck CheckMap(LevelRunner& runner, int mapIndex, const std::optional<Launch>& designed, const CheckOptions& options,
                  const Layout* layout = nullptr);
std::string FormatCheck(const MapCheck& c);

}  // namespace quillo::levels
