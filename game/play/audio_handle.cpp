/*
 * Plays music and sound effects by index on the sources that the entry component supplies. SetCom
 * has to run before Init, which copies the sources out of m_refs and resets the pool's and the
 * music's records. After that, CurBgIndex, CurIndexLoop and m_listCurIndex remember what was last
 * started, so repeated starts can be skipped and StopIndex can find a sound's source. The play
 * calls read the switches at each start, so a changed switch does not by itself stop what is
 * playing.
 */
#include "game/play/audio_handle.h"

#include <array>

#include "engine/core/settings_store.h"

namespace proQuillo {
namespace {

constexpr std::array<const char*, 10> kClips = {
    "Audio/ballonBlast", "Audio/colWall", "Audio/colWind", "Audio/unlockSkin", "Audio/success",
    "Audio/failed",      "Audio/star1",   "Audio/star2",   "Audio/star3",      "Audio/yeah",
};

bool SwitchOn(const char* key) { return engine::SettingsStore::Get().GetString(key) != "false"; }

}  // namespace

bool AudioHandle::MusicSwitchOn() { return SwitchOn(kMusicSwitch); }
bool AudioHandle::SoundSwitchOn() { return SwitchOn(kSoundSwitch); }

void AudioHandle::Init() {
  audioBg = m_refs.m_auBG;
  audioFrLoop = m_refs.m_auFrontLoop;
  m_listAudioNew = m_refs.m_listAudio;
  ResetIndex();
  CurBgIndex = -1;
}

// Keeps the list as long as the pool; StopIndex uses one position for both.
void AudioHandle::ResetIndex() { m_listCurIndex.assign(m_listAudioNew.size(), -1); }

void AudioHandle::PlayBGIndex(int index) {
  if (index == CurBgIndex || !MusicSwitchOn()) return;
  // Recorded even when the source is missing, so the same index is not tried again until the
  // record is reset.
  CurBgIndex = index;
  engine::AudioSource* source = audioBg.Get();
  if (!source) return;
  source->Stop();
  source->SetLoop(true);
  source->SetClip(GetBGAudio(index));
  source->Play();
}

void AudioHandle::PlayIndex(int index, bool loop, float pitch) {
  engine::AudioSource* looping = audioFrLoop.Get();
  // Only a loop that is still playing is skipped; a one-shot of the same index goes on to the
  // pool. CurIndexLoop starts at 0, so without the IsPlaying test the first loop of clip 0 would
  // never start.
  if ((index == CurIndexLoop && loop && looping && looping->IsPlaying()) || !SoundSwitchOn()) return;
  if (loop) {
    CurIndexLoop = index;
    if (!looping) return;
    looping->Stop();
    looping->SetLoop(true);
    looping->SetClip(GetAudio(index));
    looping->SetPitch(pitch);
    looping->Play();
    return;
  }
  for (size_t i = 0; i < m_listAudioNew.size(); ++i) {
    engine::AudioSource* source = m_listAudioNew[i].Get();
    if (!source || source->IsPlaying()) continue;
    m_listCurIndex[i] = index;
    source->Stop();
    source->SetLoop(false);
    source->SetClip(GetAudio(index));
    source->SetPitch(pitch);
    source->Play();
    return;
  }
  // Every pool source is busy: the sound is dropped.
}

void AudioHandle::StopIndex(int index) {
  // The loop is matched first: an index that is both looping and in the pool loses only its loop
  // on this call.
  if (index == CurIndexLoop) {
    if (engine::AudioSource* looping = audioFrLoop.Get()) looping->Stop();
    CurIndexLoop = -1;
    return;
  }
  for (size_t i = 0; i < m_listCurIndex.size(); ++i) {
    // Stops the first match only: with clip 0 recorded for pool sources 1 and 3, one call stops
    // source 1 and the next stops source 3.
    if (m_listCurIndex[i] != index) continue;
    if (engine::AudioSource* source = m_listAudioNew[i].Get()) source->Stop();
    m_listCurIndex[i] = -1;
    return;
  }
}

void AudioHandle::StopAtAll() {
  for (auto& ref : m_listAudioNew)
    if (engine::AudioSource* source = ref.Get()) source->Stop();
  ResetIndex();
}

void AudioHandle::SwitchBgAudio(bool bo) {
  engine::AudioSource* source = audioBg.Get();
  if (bo) {
    if (source) source->Play();
    return;
  }
  if (source) source->Stop();
  // Forgetting the index lets PlayBGIndex start the same music again instead of returning early.
  CurBgIndex = -1;
}

void AudioHandle::SwitchAudioAtAll(bool bo) {
  engine::AudioSource* looping = audioFrLoop.Get();
  if (bo) {
    // Only the looping source starts again; one-shot sounds that were stopped are not brought
    // back.
    if (looping) looping->Play();
    return;
  }
  for (size_t i = 0; i < m_listAudioNew.size(); ++i) {
    if (engine::AudioSource* source = m_listAudioNew[i].Get()) source->Stop();
    m_listCurIndex[i] = -1;
  }
  if (looping) looping->Stop();
  CurIndexLoop = -1;
}

std::shared_ptr<engine::AudioClip> AudioHandle::GetAudio(int index) const {
  // Tested while still an int, because -1 cast to size_t would become a huge index.
  if (index < 0 || index >= static_cast<int>(kClips.size())) return nullptr;
  return engine::AudioClip::Load(kClips[static_cast<size_t>(index)]);
}

std::shared_ptr<engine::AudioClip> AudioHandle::GetBGAudio(int index) const {
  return index == 0 ? engine::AudioClip::Load("Audio/BGM") : nullptr;
}

}  // namespace proQuillo
