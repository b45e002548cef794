#pragma once
// Picking a map's balloons from a hit map: which searched flights pass each spot of the play
// area, surely or only maybe. A greedy search adds the spot that lowers a cost most, then
// tries swapping each balloon for a better spot (or none). The cost counts the pops missing
// to the map's targets: the designed throw's three stars on every seed, one star for enough
// throws, three stars for a share inside the curve's band, and none for a throw that left out
// the mechanic the map teaches.
#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "tools/levels/level_runner.h"

namespace quillo::levels {

// What the search aims at, in counts of searched throws: a little inside the curve's band,
// so that a flight the hit map judged wrongly does not push the map out of it.
struct Targets {
  int oneStar = 0, threeStar = 0;  // the map's first and third thresholds (pops)
  int oneNeed = 0;                 // throws that must win one star
  int threeLo = 0, threeHi = 0;    // throws that may win three
};

// One spot of the grid and the flights that pass it.
struct Spot {
  engine::Vec2 p;
  std::vector<std::uint16_t> sure, maybe;  // flight indices; maybe holds the sure ones too
};

// The flights: the searched ones first (index 0 is the designed throw on the check's seed),
// then the designed throw on the other seeds and with its long press a little off.
struct Flights {
  std::vector<LaunchResult> all;
  std::vector<bool> eligible;  // may win three stars (used the mechanic the map teaches)
  int searched = 0;
};

// The targets of a map (1-based) searched with this many throws.
Targets TargetsOf(int map, int searched);

// Indices into spots of the balloons picked, at least spacing apart.
std::vector<int> PickBalloons(const Flights& flights, const std::vector<Spot>& spots, const Targets& targets, float spacing);

}  // namespace quillo::levels
