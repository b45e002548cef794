#include "tools/levels/level_design.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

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
constexpr int kDesignedSpare = 2;        // balloons past three stars on the designed throw
const int kLongPressSlack[] = {-4, -2, 2, 4};  // frames off the designed long press
const float kMargins[] = {0.03f, 0.06f, 0.09f};  // sure/maybe margins tried in turn

// Weights of the search's cost: a designed seed short of three stars outweighs everything.
// A throw that may not win three stars at all (it left out the mechanic the map teaches)
// weighs more than the shares, which trade against each other.
constexpr double kDesignedWeight = 1000, kMechanicWeight = 200, kTargetWeight = 30, kBalloonWeight = 2;

Vec2 Xy(Vec3 v) { return {v.x, v.y}; }

// What the search aims at, in counts of searched throws: a little inside the curve's band,
// so that a flight the hit map judged wrongly does not push the map out of it.
struct Targets {
  int oneStar = 0, threeStar = 0;  // the map's first and third thresholds (pops)
  int oneNeed = 0;                 // throws that must win one star
  int threeLo = 0, threeHi = 0;    // throws that may win three
};

Targets TargetsOf(int map, int searched) {
  Targets t;
  std::vector<int> th = Thresholds(map - 1);
  t.oneStar = th[0];
  t.threeStar = th[2];
  const CurveBand& band = BandOf(map);
  const double n = searched;
  const int slack = std::clamp(static_cast<int>((band.maxThree - band.minThree) * n / 4), 0, 3);
  t.oneNeed = static_cast<int>(std::ceil(kMinOneStarShare * n)) + 3;
  t.threeLo = std::max(1, static_cast<int>(std::ceil(band.minThree * n - 1e-9)) + slack);
  t.threeHi = static_cast<int>(std::floor(band.maxThree * n + 1e-9)) - slack;
  return t;
}

// One spot of the grid and the flights that pass it.
struct Spot {
  Vec2 p;
  std::vector<std::uint16_t> sure, maybe;  // flight indices; maybe holds the sure ones too
};

// The flights: the searched ones first (index 0 is the designed throw on the check's seed),
// then the designed throw on the other seeds and with its long press a little off.
struct Flights {
  std::vector<LaunchResult> all;
  std::vector<bool> eligible;  // may win three stars (used the mechanic the map teaches)
  int searched = 0;
};

class BalloonSearch {
 public:
  BalloonSearch(const Flights& f, const std::vector<Spot>& spots, const Targets& t, float spacing)
      : f_(f), spots_(spots), t_(t), spacing_(spacing), sure_(f.all.size()), maybe_(f.all.size()) {}

  std::vector<int> Run() {
    double cost = Cost();
    for (int spot = BestSpot(cost); spot >= 0; spot = BestSpot(cost)) Add(spot);
    // Improve: take each balloon out and put the best spot in (or none); keep that when it
    // is cheaper.
    for (int round = 0; round < 4; ++round) {
      bool changed = false;
      for (size_t i = 0; i < chosen_.size(); ++i) {
        const int old = chosen_[i];
        Apply(old, -1);
        chosen_.erase(chosen_.begin() + static_cast<long>(i));
        double instead = Cost();
        const int spot = BestSpot(instead);
        if (instead < cost - 1e-9) {
          cost = instead;
          changed = true;
          if (spot >= 0) Add(spot, i);
          else --i;
        } else {
          Apply(old, +1);
          chosen_.insert(chosen_.begin() + static_cast<long>(i), old);
        }
      }
      for (int spot = BestSpot(cost); spot >= 0; spot = BestSpot(cost)) Add(spot), changed = true;
      if (!changed) break;
    }
    return chosen_;
  }

 private:
  void Apply(int spot, int sign) {
    for (std::uint16_t k : spots_[spot].sure) sure_[k] += sign;
    for (std::uint16_t k : spots_[spot].maybe) maybe_[k] += sign;
  }

  bool Free(int spot) const {
    for (int c : chosen_)
      if ((spots_[c].p - spots_[spot].p).Magnitude() < spacing_) return false;
    return true;
  }

  // The free spot that lowers the cost most below `cost` (which it then holds), or -1.
  int BestSpot(double& cost) {
    int best = -1;
    for (int s = 0; s < static_cast<int>(spots_.size()); ++s) {
      if (spots_[s].maybe.empty() || !Free(s)) continue;
      Apply(s, +1);
      chosen_.push_back(s);
      double c = Cost();
      chosen_.pop_back();
      Apply(s, -1);
      if (c < cost - 1e-9) {
        cost = c;
        best = s;
      }
    }
    return best;
  }

  void Add(int spot, size_t at = std::string::npos) {
    Apply(spot, +1);
    chosen_.insert(at < chosen_.size() ? chosen_.begin() + static_cast<long>(at) : chosen_.end(), spot);
  }

  // Shortfalls against the targets, each as pops missing (or pops too many), so that the
  // search feels its way toward a target before it reaches it.
  double Cost() {
    const int n = f_.searched;
    double c = kBalloonWeight * static_cast<double>(chosen_.size());
    // The designed throw gets a few balloons to spare: autoplay and a player pull over more
    // frames than the check, and their release falls elsewhere between physics steps.
    const int designedNeed = t_.threeStar + kDesignedSpare;
    c += kDesignedWeight * std::max(0, designedNeed - sure_[0]);
    for (size_t k = n; k < f_.all.size(); ++k) c += kDesignedWeight * std::max(0, designedNeed - sure_[k]);

    // One star: the oneNeed throws nearest to it.
    scratch_.assign(sure_.begin(), sure_.begin() + n);
    c += kTargetWeight * Shortfall(scratch_, t_.oneNeed, t_.oneStar);
    // Three stars, at least: the threeLo eligible throws nearest to it.
    scratch_.clear();
    for (int k = 0; k < n; ++k)
      if (f_.eligible[k]) scratch_.push_back(sure_[k]);
    c += kTargetWeight * Shortfall(scratch_, t_.threeLo, t_.threeStar);
    // Three stars, at most: every throw past the threeHi likeliest, and every throw that may
    // not win three at all, stays below the threshold even counting the maybes.
    scratch_.clear();
    for (int k = 0; k < n; ++k) {
      if (f_.eligible[k]) scratch_.push_back(maybe_[k]);
      else c += kMechanicWeight * std::max(0, maybe_[k] - (t_.threeStar - 1));
    }
    if (static_cast<int>(scratch_.size()) > t_.threeHi) {
      std::nth_element(scratch_.begin(), scratch_.begin() + t_.threeHi, scratch_.end(), std::greater<>());
      for (size_t k = t_.threeHi; k < scratch_.size(); ++k) c += kTargetWeight * std::max(0, scratch_[k] - (t_.threeStar - 1));
    }
    return c;
  }

  // Pops missing to `threshold` over the `count` throws with the most.
  static double Shortfall(std::vector<int>& pops, int count, int threshold) {
    count = std::min<int>(count, static_cast<int>(pops.size()));
    if (count <= 0) return 0;
    std::nth_element(pops.begin(), pops.begin() + (count - 1), pops.end(), std::greater<>());
    double missing = 0;
    for (int k = 0; k < count; ++k) missing += std::max(0, threshold - pops[k]);
    return missing;
  }

  const Flights& f_;
  const std::vector<Spot>& spots_;
  Targets t_;
  float spacing_;
  std::vector<int> sure_, maybe_;
  std::vector<int> chosen_;
  std::vector<int> scratch_;
};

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
    BalloonSearch search(flights, spots, targets, layout.spacing > 0 ? layout.spacing : kSpacing);
    for (int s : search.Run()) balloons.push_back(spots[s].p);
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
