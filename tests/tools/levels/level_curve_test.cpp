// The difficulty curve's rules on searched shares: one star for 30% everywhere, three stars
// within the band of the map's group, the tutorial rule, and the one-in-ten rule below 2%.
#include <gtest/gtest.h>

#include "tools/levels/level_curve.h"

namespace quillo::levels {
namespace {

TEST(LevelCurve, AMapMeetsTheCurveOnlyInsideItsGroupsBand) {
  struct Case {
    // The values are the map, the throws searched, those with at least one star and those with
    // three; then, where given, the mechanic taught and the three-star throws made without it.
    MapShares shares;
    size_t faults;
    const char* what;
  };
  // Bounds are inclusive: 30%, 25%, 10% and 2% exactly all pass. The row with three faults has 10%
  // for one star, 9% for three where 5% is the most, and one win without the long press. A map
  // with nothing searched gives a single fault, not one for each share.
  const Case cases[] = {
      {{1, 100, 30, 25}, 0, "first maps: a quarter wins three"},
      {{1, 100, 29, 25}, 1, "one star below 30%"},
      {{2, 100, 90, 24}, 1, "first maps: fewer than a quarter win three"},
      {{3, 100, 100, 100}, 0, "first maps: no upper bound"},
      {{5, 100, 40, 26}, 1, "maps 4-7 at most 25%"},
      {{12, 100, 40, 7}, 1, "maps 8-14 at least 8%"},
      {{20, 100, 40, 10}, 0, "maps 15-21 up to 10%"},
      {{22, 100, 40, 6}, 1, "last maps at most 5%"},
      {{28, 100, 40, 2}, 0, "last maps: 2% holds"},
      {{28, 100, 40, 1}, 1, "last maps below 2%"},
      {{3, 100, 40, 30, kWallBounce, 2}, 1, "a tutorial won without its mechanic"},
      {{22, 100, 10, 9, kLongPress, 1}, 3, "everything at once"},
      {{4, 0, 0, 0}, 1, "nothing searched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> faults = CurveFaults(c.shares);
    EXPECT_EQ(faults.size(), c.faults);
  }
}

TEST(LevelCurve, NoMoreThanOneMapInTenMayFallBelowTwoPercentThreeStars) {
  // The maps cycle through 22 to 28; the first low ones have 1% three stars and the rest 3%. Of 28
  // maps, 2 low ones are 7.1% and pass, 3 are 10.7% and fail; 1 of 10 is just allowed.
  auto maps = [](int count, int low) {
    std::vector<MapShares> m;
    for (int i = 0; i < count; ++i) m.push_back({22 + i % 7, 100, 40, i < low ? 1 : 3});
    return m;
  };
  EXPECT_EQ(LowShareFault(maps(28, 2)), "");
  EXPECT_NE(LowShareFault(maps(28, 3)).find("3 of 28 maps below 2.0%"), std::string::npos);
  EXPECT_EQ(LowShareFault(maps(10, 1)), "");
  EXPECT_NE(LowShareFault(maps(7, 1)), "") << "a group of seven allows none";
}

TEST(LevelCurve, MechanicsHaveTheNamesTheLayoutsUse) {
  for (const char* name : {"throw", "wall", "velocity", "wind", "longPress"}) {
    std::optional<unsigned> m = MechanicByName(name);
    // This asks whether a mechanic was found, not whether its value is other than zero.
    ASSERT_TRUE(m) << name;
    EXPECT_STREQ(MechanicName(*m), name);
  }
  EXPECT_FALSE(MechanicByName("bounce"));
  EXPECT_EQ(MechanicsText(kWallBounce | kLongPress), "wall, longPress");
  EXPECT_EQ(MechanicsText(kPlainThrow), "throw");
}

}  // namespace
}  // namespace quillo::levels
