// The star thresholds of every map and the skin table, as the store and the counter read them.
#include <gtest/gtest.h>

#include "game/play/star_level.h"

namespace proQuillo {
namespace {

// Checks the star tables by lookup: map indexes 0 to 27 give three rising thresholds and skin ids
// 1 to 9 give a material and effect pair. Anything outside those ranges gives an empty list.
TEST(StarLevelInfoTest, ThresholdsByMapIndexAndNothingOutsideTheMaps) {
  struct Case {
    int map;
    std::vector<int> expected;
  };
  for (const Case& c : std::vector<Case>{{0, {5, 7, 11}}, {5, {15, 21, 30}}, {17, {3, 4, 6}}, {20, {21, 29, 42}},
                                         {22, {4, 6, 8}}, {27, {13, 18, 26}}, {-1, {}}, {28, {}}}) {
    // The list starts with a leftover value, so an index outside the maps must clear it and a
    // valid one must replace it, not append.
    std::vector<int> got{99};
    StarLevelInfo::GetStarLevelInfo(c.map, got);
    EXPECT_EQ(got, c.expected) << "map index " << c.map;
  }
  ASSERT_EQ(StarLevelInfo::starLevelInfo().size(), 28u);
  for (const auto& t : StarLevelInfo::starLevelInfo()) {
    EXPECT_LT(t[0], t[1]);
    EXPECT_LT(t[1], t[2]);
  }
}

TEST(StarLevelInfoTest, SkinsPairAMaterialWithItsPopEffect) {
  const char* materials[] = {"pifu02", "pifu03", "pifu01", "pifu05", "pifu04", "pifu08", "pifu06", "pifu07", "pifu09"};
  for (int id = 1; id <= 9; ++id) {
    std::vector<std::string> skin = StarLevelInfo::GetSkin(id);
    ASSERT_EQ(skin.size(), 2u);
    EXPECT_EQ(skin[0], materials[id - 1]);
    // Dropping the first four letters leaves the number: "pifu02" pairs with "baokai 02".
    EXPECT_EQ(skin[1], "baokai " + skin[0].substr(4)) << "skin " << id;
  }
  EXPECT_TRUE(StarLevelInfo::GetSkin(0).empty());
  EXPECT_TRUE(StarLevelInfo::GetSkin(10).empty());
}

}  // namespace
}  // namespace proQuillo
