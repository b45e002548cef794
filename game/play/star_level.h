#pragma once
// The star level of an attempt, and the static tables behind it: the popped-balloon
// thresholds of each map and the balloon skins.
#include <array>
#include <string>
#include <vector>

namespace proQuillo {

enum class StarLevel : int { Default = -1, Zero = 0, One = 1, Two = 2, Three = 3 };

const char* StarLevelName(StarLevel level);

class StarLevelInfo {
 public:
  static constexpr int levelCount = 28;  // the number of maps

  // The three thresholds (one, two, three stars) of a map index; empty outside 0..27.
  static void GetStarLevelInfo(int level, std::vector<int>& starLevel);
  // Material name and pop effect name of a skin id; empty when the id has no entry.
  static std::vector<std::string> GetSkin(int ID);

  static const std::vector<std::array<int, 3>>& starLevelInfo();
};

}  // namespace proQuillo
