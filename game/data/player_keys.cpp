/*
 * Writes the starting player data to the settings store, with the stored best record deciding
 * whether it runs.
 */
#include "game/data/player_keys.h"

#include "engine/core/settings_store.h"
#include "game/data/skin_data_handle.h"

namespace proQuillo {

void SeedFirstRunData() {
  auto& store = engine::SettingsStore::Get();
  if (store.GetInt(PlayerKeys::MyBest) > 0) return;
  store.SetInt(PlayerKeys::CurLevel, 0);
  store.SetInt(PlayerKeys::MyMoney, 0);
  // Storing 1 makes the check above return on later starts, so progress isn't reset.
  store.SetInt(PlayerKeys::MyBest, 1);
  store.SetInt(PlayerKeys::CurSkinIndex, 1);
  store.SetString(PlayerKeys::SkinLockState, SkinDataHandle::kStartingLockText);
  store.SetInt(PlayerKeys::SelectID, 1);
  store.SetInt(PlayerKeys::TogMusic, 1);
  store.SetInt(PlayerKeys::TogSound, 1);
  store.SetInt(PlayerKeys::TogShake, 1);
}

}  // namespace proQuillo
