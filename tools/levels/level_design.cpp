#include "tools/levels/level_design.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "tools/levels/level_view.h"

namespace quillo::levels {
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kSharedTolerance = 0.22f;  // seeds closer than this fly "the same" path
constexpr float kRestClearance = 0.9f;    // the pull swings the saw up to 0.5 around its rest
constexpr float kWallClearance = 0.22f;   // a balloon does not sink into a wall
constexpr float kViewMargin = 0.3f;       // balloons stay this far inside the view
constexpr float kMinSpacing = 0.18f;      // closer than this balloons stack up
constexpr float kExtraClearance = 0.95f;  // extras stay this far from every designed flight
constexpr float kSeenMargin = 0.05f;      // and this far clear of the panels and the screen's edges

Vec2 Xy(Vec3 v) { return {v.x, v.y}; }

bool InsideView(Vec2 p, engine::Vec4 view, float margin) {
  return p.x > view.x + margin && p.x < view.z - margin && p.y > view.y + margin && p.y < view.w - margin;
}

float NearestWall(const Layout& l, Vec2 p) {
  float d = 1e9f;
  for (const Box& b : l.walls) d = std::min(d, b.Distance(p));
  return d;
}

float DistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
  Vec3 ab = b - a;
  float len2 = engine::Dot(ab, ab);
  float t = len2 > 1e-12f ? std::clamp(engine::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return (a + ab * t - p).Magnitude();
}

// Distance from p to the flight, looked for near frame i (the flights run at the same pace).
float DistanceToPath(const std::vector<Vec3>& path, size_t i, Vec3 p) {
  float best = 1e9f;
  size_t lo = i > 6 ? i - 6 : 0, hi = std::min(path.size(), i + 7);
  for (size_t k = lo; k + 1 < hi; ++k) best = std::min(best, DistanceToSegment(p, path[k], path[k + 1]));
  if (hi == lo + 1) best = (path[lo] - p).Magnitude();
  return best;
}

// Deterministic scatter order for the extra balloons' candidate spots.
unsigned Hash(int i, int j, int map) {
  unsigned h = static_cast<unsigned>(i * 73856093) ^ static_cast<unsigned>(j * 19349663) ^ static_cast<unsigned>(map * 83492791);
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}
}  // namespace

DesignReport DesignMap(LevelRunner& runner, const std::filesystem::path& content, const Layout& layout) {
  DesignReport rep;
  const int index = layout.map - 1;
  const int need = Thresholds(index)[2];
  if (!WriteMap(content, layout, {})) {
    rep.message = "cannot write the map file";
    return rep;
  }
  runner.ReloadMaps();
  // Balloons go only where every checked screen shows them clear of the in-level panel.
  const std::vector<PlayView> views = PlayViews(runner, index);
  auto seen = [&](Vec2 p) { return SeenOnAll(views, p, kBalloonRadius + kSeenMargin); };
  runner.SetRecordPath(true);

  std::vector<LaunchResult> flights;
  for (unsigned seed : kSeeds) flights.push_back(runner.Play(index, layout.launch, seed));
  const engine::Vec4 view = runner.View();
  const Vec3 rest = runner.RestPosition();
  for (const LaunchResult& f : flights)
    if (f.end == LevelEnd::NoLaunch || f.path.empty()) {
      rep.message = "the throw does not launch";
      return rep;
    }

  // The frames of the first seed's flight that every other seed's flight passes through too
  // (the seeds differ in the bounce turns and in which frames the physics steps fall on).
  size_t shared = flights[0].path.size();
  // The first frames are left out: a flight whose release fell just before a physics step
  // starts one step further back than the others.
  for (size_t i = 3; i < shared; ++i) {
    bool same = true;
    for (size_t s = 1; s < flights.size() && same; ++s) same = DistanceToPath(flights[s].path, i, flights[0].path[i]) < kSharedTolerance;
    if (!same) {
      shared = i;
      break;
    }
  }
  const std::vector<Vec3>& path = flights[0].path;
  size_t from = 0;
  if (layout.balloonsFromLongPress) from = static_cast<size_t>(std::max(flights[0].longPressFrame, 0));

  // Balloons every `spacing` of flight along the shared part; a layout without a spacing of
  // its own takes the widest that fits the three-star count.
  std::vector<Vec2> balloons;
  size_t lastFrame = 0;
  float walked = 0;
  auto lay = [&](float spacing) {
    balloons.clear();
    walked = 0;
    float sinceLast = spacing;
    for (size_t i = from + 1; i < shared && static_cast<int>(balloons.size()) < need; ++i) {
      float step = (path[i] - path[i - 1]).Magnitude();
      walked += step;
      sinceLast += step;
      Vec2 p = Xy(path[i]);
      if (sinceLast < spacing) continue;
      if ((path[i] - rest).Magnitude() < kRestClearance || !InsideView(p, view, kViewMargin) || !seen(p) ||
          NearestWall(layout, p) < kWallClearance)
        continue;
      bool crowded = false;
      for (Vec2 b : balloons) crowded = crowded || (b - p).Magnitude() < spacing * 0.9f;
      if (crowded) continue;
      balloons.push_back(p);
      lastFrame = i;
      sinceLast = 0;
    }
  };
  if (layout.spacing > 0) {
    lay(layout.spacing);
  } else {
    for (float spacing = 0.36f; spacing > kMinSpacing - 1e-4f; spacing -= 0.02f) {
      lay(spacing);
      if (static_cast<int>(balloons.size()) >= need) break;
    }
  }
  rep.sharedLength = walked;
  if (static_cast<int>(balloons.size()) < need) {
    std::ostringstream m;
    float flown = 0;
    for (size_t i = 1; i < path.size(); ++i) flown += (path[i] - path[i - 1]).Magnitude();
    m << "the shared flight holds only " << balloons.size() << " of " << need << " balloons (" << walked
      << " units shared of " << flown << " flown in " << flights[0].seconds << " s, shared up to frame " << shared << ")";
    rep.message = m.str();
    return rep;
  }

  // Extras: grid spots in view, away from walls, zones, the rest position and every seed's
  // flight up to the frame of the last designed balloon, in a scattered order.
  struct Spot {
    unsigned order;
    Vec2 p;
  };
  std::vector<Spot> spots;
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 80; ++j) {
      Vec2 p(view.x + 0.45f + i * 0.25f, view.y + 0.45f + j * 0.25f);
      if (!InsideView(p, view, 0.45f) || !seen(p) || NearestWall(layout, p) < 0.45f) continue;
      bool clear = (Xy(rest) - p).Magnitude() > kRestClearance + 0.3f;
      for (const Box& b : layout.wind) clear = clear && b.Distance(p) > 0.3f;
      for (const Box& b : layout.velocity) clear = clear && b.Distance(p) > 0.3f;
      for (const LaunchResult& f : flights)
        for (size_t k = 0; clear && k < f.path.size() && k <= lastFrame + 30; ++k)
          clear = (Xy(f.path[k]) - p).Magnitude() > kExtraClearance;
      if (clear) spots.push_back({Hash(i, j, layout.map), p});
    }
  std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.order < b.order; });
  int extras = 0;
  for (const Spot& s : spots) {
    if (extras >= layout.extras) break;
    bool crowded = false;
    for (Vec2 b : balloons) crowded = crowded || (b - s.p).Magnitude() < 0.7f;
    if (crowded) continue;
    balloons.push_back(s.p);
    ++extras;
  }

  if (!WriteMap(content, layout, balloons)) {
    rep.message = "cannot write the map file";
    return rep;
  }
  runner.ReloadMaps();
  runner.SetRecordPath(false);
  for (unsigned seed : kSeeds)
    if (runner.Play(index, layout.launch, seed).end == LevelEnd::ThreeStars) ++rep.threeStarSeeds;
  rep.balloons = static_cast<int>(balloons.size());
  rep.ok = rep.threeStarSeeds >= 3;
  std::ostringstream m;
  m << balloons.size() << " balloons (" << need << " on the flight, " << extras << " off it), "
    << rep.threeStarSeeds << "/5 seeds three stars, " << walked << " units shared";
  rep.message = m.str();
  return rep;
}

}  // namespace quillo::levels
