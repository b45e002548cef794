/*
 * Keeps the switches and the language in members and writes each change through to the settings
 * store. Init fills them, taking the language from ApplyStoredLanguage, which touches only the
 * locale and the store and so needs no instance.
 */
#include "game/data/setting_data_handle.h"

#include "engine/core/settings_store.h"
#include "engine/locale/locale.h"
#include "game/data/player_keys.h"

namespace proQuillo {

void SettingDataHandle::Init() {
  auto& store = engine::SettingsStore::Get();
  m_togMusic = store.GetInt(PlayerKeys::TogMusic);
  m_togSound = store.GetInt(PlayerKeys::TogSound);
  m_togShake = store.GetInt(PlayerKeys::TogShake);
  // After a fallback this holds the language shown, which then differs from the stored one.
  m_strLanguage = ApplyStoredLanguage();
}

std::string SettingDataHandle::ApplyStoredLanguage() {
  auto& store = engine::SettingsStore::Get();
  engine::Locale& locale = engine::Locale::Get();
  std::string language = store.GetString(PlayerKeys::Language);
  if (language.empty())
    language = engine::LanguageFromEnvironment(locale.Available(), engine::Locale::kSourceLanguage);
  // A stored language the content no longer has falls back to Chinese, and is kept in the
  // store untouched in case its file comes back.
  if (!locale.SetLanguage(language)) locale.SetLanguage(engine::Locale::kSourceLanguage);
  // Reads the key again, because the local variable is filled by now either way. The locale's
  // answer is stored, since the variable may name a language it refused.
  if (store.GetString(PlayerKeys::Language).empty()) store.SetString(PlayerKeys::Language, locale.Language());
  return locale.Language();
}

void SettingDataHandle::SetLanguage(const std::string& language) {
  // A refused language leaves both the member and the store unchanged.
  if (!engine::Locale::Get().SetLanguage(language)) return;
  m_strLanguage = language;
  engine::SettingsStore::Get().SetString(PlayerKeys::Language, m_strLanguage);
}

void SettingDataHandle::SetTogMusic(int music) {
  // The number is kept as given; 2 is stored as 2 and reads as on.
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
