#pragma once
// SettingDataHandle: the music, sound-effect and vibration switches (1 on, 0 off), mirrored in
// the settings store ("TogMusic", "TogSound", "TogShake"), and the interface language
// ("Language"); each change is written at once.
#include <string>

namespace proQuillo {

class SettingDataHandle {
 public:
  // Reads the keys. With no language stored yet (a first run, or data from before the switch
  // existed) the system locale chooses one of the languages the content has, Chinese when it
  // names none of them, and that choice is stored. The language is applied to the interface.
  void Init();
  // The language part of Init on its own, for start-up to run before the first screen (the
  // update stage comes before the game's data is read): the stored language, or the system
  // locale's stored as the choice, applied to the interface. Gives the language shown.
  static std::string ApplyStoredLanguage();

  // True when the stored value is non-zero.
  bool GetTogMusic() const { return m_togMusic != 0; }
  bool GetTogSound() const { return m_togSound != 0; }
  bool GetTogShake() const { return m_togShake != 0; }
  void SetTogMusic(int music);
  void SetTogSound(int sound);
  void SetTogShake(int shake);
  const std::string& GetLanguage() const { return m_strLanguage; }
  // Stores and applies a language the content has; another is logged and ignored.
  void SetLanguage(const std::string& language);

  int m_togMusic = 0;  // music switch
  int m_togSound = 0;  // sound-effect switch
  int m_togShake = 0;  // vibration switch
  std::string m_strLanguage;  // interface language
};

}  // namespace proQuillo
