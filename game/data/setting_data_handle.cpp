#include "game/data/setting_data_handle.h"

#include "engine/core/settings_store.h"
#include "game/data/player_keys.h"

namespace proQuillo {

void SettingDataHandle::Init() {
  auto& store = engine::SettingsStore::Get();
  m_togMusic = store.GetInt(PlayerKeys::TogMusic);
  m_togSound = store.GetInt(PlayerKeys::TogSound);
  m_togShake = store.GetInt(PlayerKeys::TogShake);
}

void SettingDataHandle::SetTogMusic(int music) {
  m_togMusic = music;
  engine::SettingsStore::Get().SetInt(PlayerKeys::TogMusic, m_togMusic);
}

void SettingDataHandle::SetTogSound(int sound) {
  m_togSound = sound;
  engine::SettingsStore::Get().SetInt(PlayerKeys::TogSound, m_togSound);
}

void SettingDataHandle::SetTogShake(int shake) {
  m_togShake = shake;
  engine::SettingsStore::Get().SetInt(PlayerKeys::TogShake, m_togShake);
}

}  // namespace proQuillo
