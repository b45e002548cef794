#pragma once
// The best stars won on each level, kept in the settings store as one digit a level
// ("LevelStars", level 0 first; a level never won reads 0). The lobby's level select shows
// them; the hub records every star level a flight reaches.
namespace proQuillo::LevelStars {

int Best(int level);
// Keeps stars when they beat the best so far (0..3; other values are ignored).
void Record(int level, int stars);

}  // namespace proQuillo::LevelStars
