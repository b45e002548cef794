/*
 * Works on one text in the settings store, where a character's index is its level; nothing is
 * cached, so each call reads the store again.
 */
#include "game/data/level_stars.h"

#include <string>

#include "engine/core/settings_store.h"
#include "game/data/player_keys.h"

namespace proQuillo::LevelStars {

int Best(int level) {
  const std::string stars = engine::SettingsStore::Get().GetString(PlayerKeys::LevelStars);
  if (level < 0 || static_cast<size_t>(level) >= stars.size()) return 0;
  const char c = stars[static_cast<size_t>(level)];
  return c >= '0' && c <= '3' ? c - '0' : 0;
}

void Record(int level, int stars) {
  if (level < 0 || stars < 1 || stars > 3 || stars <= Best(level)) return;
  std::string all = engine::SettingsStore::Get().GetString(PlayerKeys::LevelStars);
  // Levels skipped over are padded with '0': 2 stars on level 3 turn "31" into "3100", then
  // "3102".
  if (all.size() <= static_cast<size_t>(level)) all.resize(static_cast<size_t>(level) + 1, '0');
  all[static_cast<size_t>(level)] = static_cast<char>('0' + stars);
  engine::SettingsStore::Get().SetString(PlayerKeys::LevelStars, all);
}

}  // namespace proQuillo::LevelStars
