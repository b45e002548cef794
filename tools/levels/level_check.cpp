#include "tools/levels/level_check.h"

#include <cmath>
#include <cstdio>


namespace quillo::levels {
using engine::Vec2;

namespace {
int SeedsWithThreeStars(LevelRunner& runner, int mapIndex, const Launch& launch) {
  int n = 0;
  for (unsigned seed : kSeeds)
    if (runner.Play(mapIndex, launch, seed).end == LevelEnd::ThreeStars) ++n;
  return n;
}
}  // namespace

std::vector<Launch> SearchedLaunches(const std::optional<Launch>& designed, const CheckOptions& options) {
  std::vector<Launch> launches;
  if (designed) launches.push_back(*designed);
  if (options.fullSearch)
    // The throws a player tries: pulls down and to the sides, so that the saw flies up into
    // the level, evenly from 10 degrees below the horizontal on one side to the other.
    for (int d = 0; d < options.directions; ++d) {
      float t = options.directions > 1 ? static_cast<float>(d) / static_cast<float>(options.directions - 1) : 0.5f;
      float a = engine::kPi * (190 + 160 * t) / 180;
      for (float len : options.lengths) {
        launches.push_back({Vec2(std::cos(a), std::sin(a)) * len, std::nullopt});
        // A map designed around a long press shows it to the player, who tries it too.
        if (designed && designed->longPress) launches.push_back({launches.back().pull, designed->longPress});
      }
    }
  return launches;
}

MapCheck CheckMap(LevelRunner& runner, int mapIndex, const std::optional<Launch>& designed, const CheckOptions& options,
                  const Layout* layout) {
  MapCheck c;
  c.map = mapIndex + 1;
  if (layout) c.teaches = layout->teaches;
  const std::vector<Launch> launches = SearchedLaunches(designed, options);
  const bool recorded = runner.RecordsPath();
  if (layout) runner.SetRecordPath(true);

  // One seed over the whole search; three-star throws are then replayed over five seeds,
  // the designed one first, until one holds for at least three.
  std::vector<size_t> threeStar;
  for (size_t i = 0; i < launches.size(); ++i) {
    LaunchResult r = runner.Play(mapIndex, launches[i], kSeeds[0]);
    c.balloons = r.balloons;
    ++c.searched;
    if (r.end == LevelEnd::AtRest || r.end == LevelEnd::TimedOut) ++c.stuck;
    int stars = r.end == LevelEnd::ThreeStars ? 3 : r.end == LevelEnd::OutOfView ? std::max(r.stars, 0) : 0;
    if (stars > c.bestStars) {
      c.bestStars = stars;
      c.best = launches[i];
    }
    if (stars == 3) threeStar.push_back(i);
    if (stars >= 1) ++c.oneStar;
    if (stars == 3) ++c.threeStars;
    if (stars == 3 && layout && c.teaches != kPlainThrow && !(MechanicsUsed(*layout, r) & c.teaches)) ++c.threeWithoutMechanic;
  }
  runner.SetRecordPath(recorded);
  c.hasDesigned = designed.has_value();
  for (size_t k = 0; k < threeStar.size() && k < 6; ++k) {
    int seeds = SeedsWithThreeStars(runner, mapIndex, launches[threeStar[k]]);
    if (designed && threeStar[k] == 0) c.designedSeeds = seeds;
    if (seeds > c.threeStarSeeds) {
      c.threeStarSeeds = seeds;
      c.best = launches[threeStar[k]];
    }
    if (seeds >= 5) break;
  }
  return c;
}

std::string FormatCheck(const MapCheck& c) {
  char pull[80];
  std::snprintf(pull, sizeof pull, "pull %+.3f,%+.3f", c.best.pull.x, c.best.pull.y);
  std::string press = c.best.longPress ? " long-press " + std::to_string(*c.best.longPress).substr(0, 4) + "s" : "";
  char line[320];
  std::snprintf(line, sizeof line, "Map%-2d balloons %2d  won: 1+ star %5.1f%%  3 stars %5.1f%%  best %d stars  %s%s  three stars %d/5 seeds%s  at rest %4.1f%% (%d/%d)%s",
                c.map, c.balloons, 100 * c.OneStarShare(), 100 * c.ThreeStarShare(), c.bestStars, pull, press.c_str(), c.threeStarSeeds,
                !c.hasDesigned ? "" : c.designedSeeds >= 5 ? " (the designed throw)" : "  DESIGNED THROW FAILS",
                c.searched ? 100.0 * c.stuck / c.searched : 0.0, c.stuck, c.searched, c.Passes() ? "" : "  FAIL");
  return line;
}

}  // namespace quillo::levels
