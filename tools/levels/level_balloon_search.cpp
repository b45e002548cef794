#include "tools/levels/level_balloon_search.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "tools/levels/level_curve.h"
#include "tools/levels/level_layout.h"

namespace quillo::levels {

namespace {
constexpr int kDesignedSpare = 2;  // balloons past three stars on the designed throw

// Weights of the search's cost: a designed seed short of three stars outweighs everything.
// A throw that may not win three stars at all (it left out the mechanic the map teaches)
// weighs more than the shares, which trade against each other.
constexpr double kDesignedWeight = 1000, kMechanicWeight = 200, kTargetWeight = 30, kBalloonWeight = 2;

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
}  // namespace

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

std::vector<int> PickBalloons(const Flights& flights, const std::vector<Spot>& spots, const Targets& targets, float spacing) {
  return BalloonSearch(flights, spots, targets, spacing).Run();
}

}  // namespace quillo::levels
