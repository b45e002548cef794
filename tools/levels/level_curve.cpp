/*
 * Reads the mechanics a flight used from its recorded path, and turns search counts into readable
 * faults against the difficulty bands. CheckMap calls MechanicsUsed on three-star throws to fill
 * the counts; CurveFaults then judges one map alone, and LowShareFault judges a set together. Both
 * return an empty result when the curve holds. The functions share only constant tables, so they
 * may be called in any order.
 */
#include "tools/levels/level_curve.h"

#include <cstdio>

namespace quillo::levels {
using engine::Vec2;

namespace {
constexpr float kContactSlack = 0.05f;   // the physics' contact margin and a frame's travel

const std::pair<const char*, unsigned> kNames[] = {
    {"throw", kPlainThrow}, {"wall", kWallBounce}, {"velocity", kVelocityZone}, {"wind", kWindZone}, {"longPress", kLongPress}};

bool Touches(const std::vector<Box>& boxes, Vec2 p, float reach) {
  for (const Box& b : boxes)
    if (b.Distance(p) < reach) return true;
  return false;
}

std::string Percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", 100 * share);
  return text;
}
}  // namespace

std::optional<unsigned> MechanicByName(const std::string& name) {
  for (auto [n, m] : kNames)
    if (name == n) return m;
  return std::nullopt;
}

const char* MechanicName(unsigned mechanic) {
  // The match is exact: two mechanics combined, such as 3, give "?".
  for (auto [n, m] : kNames)
    if (mechanic == m) return n;
  return "?";
}

std::string MechanicsText(unsigned mechanics) {
  std::string text;
  // The plain throw's value 0 shares no bit with anything, so an empty text stands for it below.
  for (auto [n, m] : kNames)
    if (m & mechanics) text += (text.empty() ? "" : ", ") + std::string(n);
  return text.empty() ? "throw" : text;
}

unsigned MechanicsUsed(const Layout& layout, const LaunchResult& flight) {
  unsigned used = flight.longPressFrame >= 0 ? kLongPress : kPlainThrow;
  const float radius = kSawRadius * layout.sawScale;
  // Without a recorded path only the long press can be found.
  for (const engine::Vec3& p : flight.path) {
    Vec2 xy(p.x, p.y);
    // A bounce keeps the saw outside the wall, so contact needs the slack; a zone is flown
    // through, so plain overlap counts.
    if (Touches(layout.walls, xy, radius + kContactSlack)) used |= kWallBounce;
    if (Touches(layout.velocity, xy, radius)) used |= kVelocityZone;
    if (Touches(layout.wind, xy, radius)) used |= kWindZone;
  }
  return used;
}

const std::vector<CurveBand>& CurveBands() {
  // The first maps teach the throw: a quarter or more of the throws win three stars. The
  // bands then fall group by group to the last maps, where three stars need the designed idea.
  static const std::vector<CurveBand> bands{
      {1, 3, 0.25, 1.00}, {4, 7, 0.14, 0.25}, {8, 14, 0.08, 0.16}, {15, 21, 0.04, 0.10}, {22, 28, 0.02, 0.05}};
  return bands;
}

const CurveBand& BandOf(int map) {
  for (const CurveBand& b : CurveBands())
    if (map >= b.firstMap && map <= b.lastMap) return b;
  // Maps outside 1 to 28 get the last, hardest band.
  return CurveBands().back();
}

std::vector<std::string> CurveFaults(const MapShares& m) {
  std::vector<std::string> faults;
  if (m.searched == 0) return {"nothing searched"};
  const double one = static_cast<double>(m.oneStar) / m.searched, three = static_cast<double>(m.threeStars) / m.searched;
  const CurveBand& band = BandOf(m.map);
  if (one < kMinOneStarShare) faults.push_back("one star " + Percent(one) + " < " + Percent(kMinOneStarShare));
  // A share equal to a bound passes. Map 5 with 12 of 100 throws winning three stars has 12%,
  // under its band's 14%, and is reported; 14 throws would pass.
  if (three < band.minThree) faults.push_back("three stars " + Percent(three) + " < " + Percent(band.minThree));
  if (three > band.maxThree) faults.push_back("three stars " + Percent(three) + " > " + Percent(band.maxThree));
  if (m.threeWithoutMechanic > 0)
    faults.push_back(std::to_string(m.threeWithoutMechanic) + " three-star throws without the " + MechanicName(m.teaches) +
                     " this map teaches");
  return faults;
}

std::string LowShareFault(const std::vector<MapShares>& maps) {
  int low = 0;
  std::string which;
  for (const MapShares& m : maps)
    if (m.searched && static_cast<double>(m.threeStars) / m.searched < kLowThreeStarShare) {
      ++low;
      which += " Map" + std::to_string(m.map);
    }
  // Integer division rounds down: 28 maps allow 2 low ones, and fewer than ten allow none. Maps
  // with nothing searched are not low but still count in the size.
  const int allowed = static_cast<int>(maps.size()) / 10;
  if (low <= allowed) return "";
  return std::to_string(low) + " of " + std::to_string(maps.size()) + " maps below " + Percent(kLowThreeStarShare) +
         " three stars (at most " + std::to_string(allowed) + "):" + which;
}

}  // namespace quillo::levels
