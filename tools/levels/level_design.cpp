#include "tools/levels/level_design.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "tools/levels/level_balloon_search.h"
#include "tools/levels/level_curve.h"
#include "tools/levels/level_view.h"

namespace quillo::levels {
using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kCell = 0.1f;            // the grid of balloon spots
constexpr float kPullReach = 0.5f;       // the longest pull searched drags the saw this far
constexpr float kPullClearance = 0.12f;  // and balloons stay this much farther than a touch
constexpr float kWallClearance = 0.22f;  // a balloon does not sink into a wall
constexpr float kSeenMargin = 0.05f;     // balloons stay this far clear of the panels and edges
constexpr float kSpacing = 0.34f;        // balloons closer than this stack up
const int kLongPressSlack[] = {-4, -2, 2, 4};  // frames off the designed long press
const float kMargins[] = {0.03f, 0.06f, 0.09f};  // sure/maybe margins tried in turn

Vec2 Xy(Vec3 v) { return {v.x, v.y}; }

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float t = std::clamp(engine::Dot(p - a, ab) / std::max(engine::Dot(ab, ab), 1e-12f), 0.0f, 1.0f);
  return (a + ab * t - p).Magnitude();
}

// The grid spots a balloon may take: seen on every screen, inside the view, clear of walls
// and zones, and out of the saw's reach while the player pulls it (down and to the sides).
std::vector<Spot> CandidateSpots(const Layout& layout, const std::vector<PlayView>& views, engine::Vec4 view, Vec3 rest,
                                 float hitRadius) {
  std::vector<Launch> pulls = SearchedLaunches(std::nullopt, CheckOptions{});
  auto inPullReach = [&](Vec2 p) {
    for (const Launch& l : pulls)
      if (DistanceToSegment(p, Xy(rest), Xy(rest) + l.pull * (kPullReach / l.pull.Magnitude())) < hitRadius + kPullClearance) return true;
    return false;
  };
  std::vector<Spot> spots;
  for (float x = view.x + kCell / 2; x < view.z; x += kCell)
    for (float y = view.y + kCell / 2; y < view.w; y += kCell) {
      Vec2 p(x, y);
      if (inPullReach(p) || !SeenOnAll(views, p, kBalloonRadius + kSeenMargin)) continue;
      bool clear = true;
      for (const Box& b : layout.walls) clear = clear && b.Distance(p) > kWallClearance;
      for (const Box& b : layout.wind) clear = clear && b.Distance(p) > kBalloonRadius;
      for (const Box& b : layout.velocity) clear = clear && b.Distance(p) > kBalloonRadius;
      if (clear) spots.push_back({p, {}, {}});
    }
  return spots;
}

// Which flights pass each spot: the saw's positions at the physics steps are what the
// balloon's trigger meets, so the nearest recorded position counts.
void MarkPasses(std::vector<Spot>& spots, const Flights& f, float hitRadius, float margin) {
  for (Spot& s : spots) {
    s.sure.clear();
    s.maybe.clear();
    for (size_t k = 0; k < f.all.size(); ++k) {
      float nearest = std::numeric_limits<float>::max();
      for (const Vec3& p : f.all[k].path) nearest = std::min(nearest, (Xy(p) - s.p).Magnitude());
      if (nearest < hitRadius - margin) s.sure.push_back(static_cast<std::uint16_t>(k));
      if (nearest < hitRadius + margin) s.maybe.push_back(static_cast<std::uint16_t>(k));
    }
  }
}

std::string Summary(const MapCheck& c, const std::vector<std::string>& faults) {
  std::ostringstream m;
  m << c.balloons << " balloons, one star " << std::lround(100 * c.OneStarShare()) << "%, three stars "
    << std::lround(100 * c.ThreeStarShare()) << "%, designed throw " << c.designedSeeds << "/5 seeds";
  if (c.stuck) m << ", " << c.stuck << " throws stuck";
  for (const std::string& f : faults) m << "; " << f;
  return m.str();
}
}  // namespace

DesignReport DesignMap(LevelRunner& runner, const std::filesystem::path& content, const Layout& layout) {
  DesignReport rep;
  const int index = layout.map - 1;
  if (!WriteMap(content, layout, {})) {
    rep.message = "cannot write the map file";
    return rep;
  }
  runner.ReloadMaps();
  const std::vector<PlayView> views = PlayViews(runner, index);

  // Every searched throw in the check's order, then the designed throw on the other seeds.
  const bool recorded = runner.RecordsPath();
  runner.SetRecordPath(true);
  Flights flights;
  for (const Launch& l : SearchedLaunches(layout.launch, CheckOptions{})) flights.all.push_back(runner.Play(index, l, kSeeds[0]));
  flights.searched = static_cast<int>(flights.all.size());
  for (size_t s = 1; s < std::size(kSeeds); ++s) flights.all.push_back(runner.Play(index, layout.launch, kSeeds[s]));
  // A long press held a few frames early or late still wins: a player's timing (and
  // autoplay's, which counts the hold in whole frames) is not the check's to the frame.
  if (layout.launch.longPress)
    for (int frames : kLongPressSlack)
      flights.all.push_back(runner.Play(index, {layout.launch.pull, *layout.launch.longPress + frames / 60.0f}, kSeeds[0]));
  runner.SetRecordPath(recorded);
  for (const LaunchResult& r : flights.all) {
    if (r.end == LevelEnd::NoLaunch) {
      rep.message = "a throw does not launch";
      return rep;
    }
    flights.eligible.push_back(layout.teaches == kPlainThrow || (MechanicsUsed(layout, r) & layout.teaches));
  }
  if (!flights.eligible[0]) {
    rep.message = std::string("the designed throw does not use the ") + MechanicName(layout.teaches) + " the map teaches";
    return rep;
  }

  const float hitRadius = (kSawRadius * layout.sawScale) + kTriggerRadius;
  std::vector<Spot> spots = CandidateSpots(layout, views, runner.View(), runner.RestPosition(), hitRadius);
  const Targets targets = TargetsOf(layout.map, flights.searched);
  std::vector<Vec2> best;
  size_t bestFaults = std::numeric_limits<size_t>::max();
  bool lastIsBest = false;
  for (float margin : kMargins) {
    MarkPasses(spots, flights, hitRadius, margin);
    std::vector<Vec2> balloons;
    for (int s : PickBalloons(flights, spots, targets, layout.spacing > 0 ? layout.spacing : kSpacing)) balloons.push_back(spots[s].p);
    if (!WriteMap(content, layout, balloons)) {
      rep.message = "cannot write the map file";
      return rep;
    }
    runner.ReloadMaps();
    rep.balloons = static_cast<int>(balloons.size());
    rep.check = CheckMap(runner, index, layout.launch, CheckOptions{}, &layout);
    std::vector<std::string> faults = CurveFaults(rep.check.Shares());
    if (!HiddenBalloons(runner, index).empty()) faults.push_back("hidden balloons");
    rep.ok = rep.check.Passes() && faults.empty();
    rep.message = Summary(rep.check, faults);
    if (rep.ok) return rep;
    const size_t count = faults.size() + (rep.check.Passes() ? 0 : 1);
    lastIsBest = count < bestFaults;
    if (lastIsBest) {
      bestFaults = count;
      best = balloons;
    }
  }
  // None met every target: keep the laying that missed the fewest (the message says what).
  if (!lastIsBest) {
    WriteMap(content, layout, best);
    runner.ReloadMaps();
    rep.balloons = static_cast<int>(best.size());
    rep.check = CheckMap(runner, index, layout.launch, CheckOptions{}, &layout);
    std::vector<std::string> faults = CurveFaults(rep.check.Shares());
    rep.message = Summary(rep.check, faults);
  }
  return rep;
}

}  // namespace quillo::levels
