/*
 * Gives a scene object a sound. The source keeps its own clip, loop, pitch and volume, and takes a
 * voice from the server's backend at the first Play. Settings changed before then are only stored,
 * and Play hands them all over. The backend is held weakly, so it can go first; calls on the old
 * voice then do nothing.
 */
#include "engine/audio/audio.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"

namespace engine {

// The voice and backend are left out of the copy: with a shared voice id, destroying one source
// would silence the other.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clipPath(o.clipPath), playOnAwake(o.playOnAwake), clip_(o.clip_),
      loop_(o.loop_), pitch_(o.pitch_), volume_(o.volume_) {}

AudioSource::~AudioSource() { ReleaseVoice(); }

void AudioSource::OnCreate() {
  // A copied source already has its clip and skips the load.
  if (!clip_ && !clipPath.empty()) clip_ = AudioClip::Load(clipPath);
  if (playOnAwake) Play();
}

void AudioSource::OnDestroy() { ReleaseVoice(); }

bool AudioSource::EnsureVoice() {
  // A voice id means something only to the backend that made it, so an expired backend calls for a
  // new voice.
  if (voice_ >= 0 && !backend_.expired()) return true;
  AudioServer* server = AudioServer::Get();
  if (!server) {
    Log::Error("AudioSource " + GetName() + ": the engine has no AudioServer");
    return false;
  }
  backend_ = server->SharedBackend();
  voice_ = server->Backend().CreateVoice();
  return voice_ >= 0;
}

// Both OnDestroy and the destructor come here; clearing voice_ makes the second call do nothing.
void AudioSource::ReleaseVoice() {
  if (auto b = backend_.lock(); b && voice_ >= 0) b->DestroyVoice(voice_);
  voice_ = -1;
  backend_.reset();
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (auto b = backend_.lock(); b && voice_ >= 0) b->SetLoop(voice_, loop);
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = pitch;
  if (auto b = backend_.lock(); b && voice_ >= 0) b->SetPitch(voice_, pitch);
}

void AudioSource::SetVolume(float volume) {
  // Volume is held to 0..1: 1.5 is stored as 1 and -0.2 as 0.
  volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
  if (auto b = backend_.lock(); b && voice_ >= 0) b->SetVolume(voice_, volume_);
}

void AudioSource::Play() {
  if (!EnsureVoice()) return;
  backend_.lock()->Play(voice_, clip_, loop_, pitch_, volume_);
}

void AudioSource::Stop() {
  if (auto b = backend_.lock(); b && voice_ >= 0) b->Stop(voice_);
}

bool AudioSource::IsPlaying() const {
  auto b = backend_.lock();
  return b && voice_ >= 0 && b->IsPlaying(voice_);
}

// Loop, pitch and volume go through their setters, so loaded values get the same clamping and
// forwarding as those set in code.
void RegisterAudioComponents() {
  ComponentRegistry::Global()
      .Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clipPath)
      .Setter("loop", &AudioSource::SetLoop)
      .Setter("pitch", &AudioSource::SetPitch)
      .Setter("volume", &AudioSource::SetVolume)
      .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace engine
