#pragma once
// AudioHandle: the music and the game's ten sound clips, addressed by index, played on the
// sources the entry component provides: the music source, the looping-effect source and the
// pool of one-shot sources. A one-shot sound takes the first pool source that is not playing;
// with every source busy it is dropped.
//
// Two switches of its own, read from the settings store as text each time: "BGSoundSwitch"
// (music) and "FMouseSwitch" (sounds). A switch is off only when it holds exactly "false".
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/object.h"
#include "game/play/main_mono_refs.h"

namespace proQuillo {

class MainMono;

class AudioHandle {
 public:
  static constexpr const char* kMusicSwitch = "BGSoundSwitch";
  static constexpr const char* kSoundSwitch = "FMouseSwitch";

  void SetCom(MainMono* com, const MainMonoRefs& refs) {
    Com = com;
    m_refs = refs;
  }
  // Takes the three kinds of source from the entry component's references.
  void Init();
  // Starts music index looping (once: the index already set up is not restarted).
  void PlayBGIndex(int index);
  void PlayIndex(int index, bool loop, float pitch);
  void StopIndex(int index);
  // Stops the one-shot pool; the music and the looping effect go on.
  void StopAtAll();
  void SwitchBgAudio(bool bo);
  void SwitchAudioAtAll(bool bo);
  void RemoveAtAll() { SwitchAudioAtAll(false); }
  // The clip of a sound index 0..9; null for any other index or a missing clip.
  std::shared_ptr<engine::AudioClip> GetAudio(int index) const;

  static bool MusicSwitchOn();
  static bool SoundSwitchOn();

  MainMono* Com = nullptr;                               // the scene entry component
  engine::Ref<engine::AudioSource> audioBg;              // music
  engine::Ref<engine::AudioSource> audioFrLoop;          // the looping effect
  int CurBgIndex = -1;                                   // music index set up; -1: none
  int CurIndexLoop = 0;                                  // clip on the looping source; -1: none
  std::vector<engine::Ref<engine::AudioSource>> m_listAudioNew;  // the one-shot pool
  std::vector<int> m_listCurIndex;                       // per pool source: its last clip index, -1: none

 private:
  std::shared_ptr<engine::AudioClip> GetBGAudio(int index) const;
  void ResetIndex();

  MainMonoRefs m_refs;
};

}  // namespace proQuillo
