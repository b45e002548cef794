#pragma once
// engine/audio: sound clips and the sources that play them.
//
// FEATURES
//   AudioClip: PCM samples loaded from a WAV or OGG file, or by resource path without
//   extension under content/Resources ("Audio/ballonBlast"), kept once loaded
//   AudioSource component: clip, loop, pitch, volume, play on creation, Play, Stop, IsPlaying;
//   a source is busy while it plays and free by itself when its clip ends
//   AudioServer: the engine server that owns the playing backend and keeps it in time
//   backends behind one interface: OpenAL Soft when a device opens, otherwise a silent one
//   that keeps the same time (a clip plays for its length divided by the pitch), so a run
//   with no sound device, or a test, behaves like one with sound
//
// DEPENDENCIES
//   engine/core, libsndfile (decoding), OpenAL Soft (playing); both loaded with dlopen on
//   first use (audio_libraries.h)
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/server.h"

namespace engine {

class AudioClip {
 public:
  // Reads a WAV or OGG file; null with a log line when it cannot be read.
  static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file);
  // content/Resources/<path>.wav or .ogg, loaded once and kept; null (with a log line the first
  // time) when neither exists.
  static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
  // Forgets the loaded clips (a content root change).
  static void ClearCache();

  const std::string& Name() const { return name_; }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  int64_t Frames() const { return frames_; }
  float Length() const { return sampleRate_ > 0 ? static_cast<float>(frames_) / static_cast<float>(sampleRate_) : 0.0f; }
  const std::vector<int16_t>& Samples() const { return samples_; }  // interleaved
  uint64_t Id() const { return id_; }

 private:
  std::string name_;               // file stem
  int channels_ = 0;               // 1 mono, 2 stereo
  int sampleRate_ = 0;             // frames per second
  int64_t frames_ = 0;             // samples per channel
  std::vector<int16_t> samples_;   // interleaved 16-bit PCM
  uint64_t id_ = 0;                // unique per loaded clip, for the backend's buffers
};

// One way of making sound. Voices are numbered by the backend.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  virtual int CreateVoice() = 0;
  virtual void DestroyVoice(int voice) = 0;
  // Starts the clip from its beginning (a voice that was playing starts over).
  virtual void Play(int voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float pitch, float volume) = 0;
  virtual void Stop(int voice) = 0;
  // Changes take effect on a playing voice at once.
  virtual void SetLoop(int voice, bool loop) = 0;
  virtual void SetPitch(int voice, float pitch) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  // Real seconds since the last call (the silent backend's clock).
  virtual void Advance(float /*seconds*/) {}
};

// Keeps time as a sound device would, without making a sound.
std::unique_ptr<AudioBackend> MakeSilentBackend();
// Null when no device opens.
std::unique_ptr<AudioBackend> MakeOpenAlBackend();

class AudioServer : public EngineServer {
 public:
  enum class Mode { Auto, Silent };  // Auto: OpenAL when a device opens
  // QUILLO_AUDIO=silent in the environment makes Auto silent too.
  explicit AudioServer(Mode mode = Mode::Auto);
  ~AudioServer() override;
  static AudioServer* Get();

  AudioBackend& Backend() { return *backend_; }
  const std::shared_ptr<AudioBackend>& SharedBackend() const { return backend_; }

  // Audio runs in real time: the time scale does not slow it.
  void BeginFrame() override;

 private:
  std::shared_ptr<AudioBackend> backend_;
};

class AudioSource : public Component {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& o);  // the copy has the settings, not the playing voice
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& GetClip() const { return clip_; }
  void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
  bool GetLoop() const { return loop_; }
  void SetLoop(bool loop);
  float GetPitch() const { return pitch_; }
  void SetPitch(float pitch);
  float GetVolume() const { return volume_; }
  void SetVolume(float volume);

  // Plays the clip from its start; with no clip it stays silent and not playing.
  void Play();
  void Stop();
  bool IsPlaying() const;

  // File fields.
  std::string clipPath;       // resource path of the clip, loaded on creation
  bool playOnAwake = false;   // plays when first active

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  bool EnsureVoice();
  void ReleaseVoice();

  std::shared_ptr<AudioClip> clip_;       // what Play plays
  bool loop_ = false;                     // start over at the end
  float pitch_ = 1;                       // playback rate
  float volume_ = 1;                      // 0..1
  std::weak_ptr<AudioBackend> backend_;   // the backend that owns voice_
  int voice_ = -1;                        // -1: none yet
};

// Registers "AudioSource" (fields clip, loop, pitch, volume, playOnAwake).
void RegisterAudioComponents();

}  // namespace engine
