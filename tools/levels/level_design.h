#pragma once
// Designing a map's balloons from the flights of the searched throws. Balloons are triggers: a
// flight does not depend on them (three stars only cut it short). So the layout's walls and
// zones are written with no balloons, every searched throw is flown once (the check's seed) and
// the designed throw over five seeds, and a hit map records for each spot of a grid over the
// visible play area which flights pass it, surely or only maybe (within a margin of the saw's
// and the balloon's radii). A local search then picks the balloons against the map's targets
// on the difficulty curve: fields on routes many throws share give one star, the three-star
// count lies on the designed route (and, on a map that teaches a mechanic, only where flights
// that used it pass). The map is then checked for real and laid again with a wider margin when
// the real check misses a target.
#include <string>
#include <vector>

#include "tools/levels/level_check.h"
#include "tools/levels/level_layout.h"
#include "tools/levels/level_runner.h"

namespace quillo::levels {

struct DesignReport {
  bool ok = false;
  int balloons = 0;     // written to the map
  MapCheck check;       // the real check of the map as written
  std::string message;  // why it failed, or a summary
};

DesignReport DesignMap(LevelRunner& runner, const std::filesystem::path& content, const Layout& layout);

}  // namespace quillo::levels
