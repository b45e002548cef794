/*
 * Holds the fixed star thresholds and skin names and answers lookups in them. Both tables are
 * function-local statics, built on first use and then shared. Unknown indexes and ids give empty
 * results, so callers must check the size before reading an element.
 */
#include "game/play/star_level.h"

#include <map>

namespace proQuillo {

// A number cast to StarLevel from outside the enumerators ends at "?".
const char* StarLevelName(StarLevel level) {
  switch (level) {
    case StarLevel::Default: return "Default";
    case StarLevel::Zero: return "Zero";
    case StarLevel::One: return "One";
    case StarLevel::Two: return "Two";
    case StarLevel::Three: return "Three";
  }
  return "?";
}

// The row position is the map index. The table must keep levelCount rows, because GetStarLevelInfo
// checks against that constant and not against the table's size.
const std::vector<std::array<int, 3>>& StarLevelInfo::starLevelInfo() {
  static const std::vector<std::array<int, 3>> table = {
      {5, 7, 11},   {9, 11, 15},  {9, 13, 18},  {10, 14, 20}, {8, 11, 15},  {15, 21, 30}, {16, 22, 32},
      {11, 15, 21}, {18, 25, 35}, {9, 12, 17},  {19, 26, 37}, {9, 13, 18},  {10, 14, 20}, {14, 19, 27},
      {11, 15, 21}, {12, 17, 24}, {14, 19, 27}, {3, 4, 6},    {12, 16, 23}, {9, 13, 18},  {21, 29, 42},
      {8, 11, 15},  {4, 6, 8},    {9, 13, 18},  {17, 23, 33}, {11, 15, 21}, {12, 16, 23}, {13, 18, 26},
  };
  return table;
}

// Clearing first means a bad index cannot leave the previous map's numbers behind. Level 0 gives
// 5, 7, 11, while level 28 gives an empty list.
void StarLevelInfo::GetStarLevelInfo(int level, std::vector<int>& starLevel) {
  starLevel.clear();
  if (level < 0 || level >= levelCount) return;
  const auto& t = starLevelInfo()[static_cast<size_t>(level)];
  starLevel.assign(t.begin(), t.end());
}

std::vector<std::string> StarLevelInfo::GetSkin(int ID) {
  // The store numbers skins 1..9; the order of the looks is the artists' choice, not 1:1.
  static const std::map<int, std::vector<std::string>> dicIndexToSkin = {
      {1, {"pifu02", "baokai 02"}}, {2, {"pifu03", "baokai 03"}}, {3, {"pifu01", "baokai 01"}},
      {4, {"pifu05", "baokai 05"}}, {5, {"pifu04", "baokai 04"}}, {6, {"pifu08", "baokai 08"}},
      {7, {"pifu06", "baokai 06"}}, {8, {"pifu07", "baokai 07"}}, {9, {"pifu09", "baokai 09"}},
  };
  auto it = dicIndexToSkin.find(ID);
  return it == dicIndexToSkin.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace proQuillo
