#pragma once
// SettingDataHandle: the music, sound-effect and vibration switches (1 on, 0 off), mirrored in
// the settings store ("TogMusic", "TogSound", "TogShake"); each change is written at once.
namespace proQuillo {

class SettingDataHandle {
 public:
  // Reads the three keys.
  void Init();

  // True when the stored value is non-zero.
  bool GetTogMusic() const { return m_togMusic != 0; }
  bool GetTogSound() const { return m_togSound != 0; }
  bool GetTogShake() const { return m_togShake != 0; }
  void SetTogMusic(int music);
  void SetTogSound(int sound);
  void SetTogShake(int shake);

  int m_togMusic = 0;  // music switch
  int m_togSound = 0;  // sound-effect switch
  int m_togShake = 0;  // vibration switch
};

}  // namespace proQuillo
