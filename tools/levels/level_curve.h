#pragma once
// The difficulty curve the maps are laid to and checked against. One star stays within reach
// on every map (at least 30% of the searched throws win it); three stars need a distinct idea
// more and more: the share of searched throws that win three falls group by group, from a
// quarter or more on the first maps to a few in a hundred on the last. An early map teaches one
// mechanic (a wall bounce, a zone, the long press), and no searched throw that leaves it out
// may win three stars there. What a flight used is read from its path against the layout.
#include <optional>
#include <string>
#include <vector>

#include "tools/levels/level_layout.h"
#include "tools/levels/level_runner.h"

namespace quillo::levels {

// What a flight used, as bits; a plain throw uses none.
enum Mechanic : unsigned { kPlainThrow = 0, kWallBounce = 1, kVelocityZone = 2, kWindZone = 4, kLongPress = 8 };
std::optional<unsigned> MechanicByName(const std::string& name);  // "throw", "wall", "velocity", "wind", "longPress"
const char* MechanicName(unsigned mechanic);
// The names of the bits set, comma separated ("throw" for none).
std::string MechanicsText(unsigned mechanics);

// The mechanics a recorded flight used on this layout: it touched a wall, overlapped a zone,
// or its long press acted.
unsigned MechanicsUsed(const Layout& layout, const LaunchResult& flight);

inline constexpr double kMinOneStarShare = 0.30;
inline constexpr double kLowThreeStarShare = 0.02;  // at most one map in ten below this

// A group of maps and the share of searched throws that may win three stars on each.
struct CurveBand {
  int firstMap = 0, lastMap = 0;  // 1-based, inclusive
  double minThree = 0, maxThree = 1;
};
const std::vector<CurveBand>& CurveBands();
const CurveBand& BandOf(int map);

// What one map's search says against the curve; empty when it holds.
struct MapShares {
  int map = 0;
  int searched = 0, oneStar = 0, threeStars = 0;
  unsigned teaches = kPlainThrow;  // the mechanic the map teaches
  int threeWithoutMechanic = 0;    // three-star throws that left it out
};
std::vector<std::string> CurveFaults(const MapShares& m);
// Over the maps checked together: no more than one in ten (rounded down) below 2% three stars.
std::string LowShareFault(const std::vector<MapShares>& maps);

}  // namespace quillo::levels
