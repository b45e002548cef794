/*
 * Plays clips on the default sound device through OpenAL. The engine's voice ids map to OpenAL
 * sources, and clip ids map to buffers that are filled at a clip's first Play and shared by the
 * voices that play it. MakeOpenAlBackend opens the device and makes the context current before it
 * builds the backend, which then owns both and closes them in its destructor.
 */
#include <unordered_map>

#include "engine/audio/audio.h"
#include "engine/audio/audio_libraries.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Only called once MakeOpenAlBackend has loaded the library.
const audio_detail::OpenAlLibrary& Al() { return *audio_detail::LoadOpenAl(); }

// One OpenAL source per voice and one buffer per clip; buffers are kept for the life of the
// backend because the game has a dozen clips.
class OpenAlBackend : public AudioBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
  ~OpenAlBackend() override {
    // The order matters: OpenAL refuses to delete a buffer still attached to a source, source and
    // buffer calls need the current context, and a device can't be closed while it has a context.
    for (auto& [id, src] : sources_) Al().alDeleteSources(1, &src);
    for (auto& [id, buf] : buffers_) Al().alDeleteBuffers(1, &buf.buffer);
    Al().alcMakeContextCurrent(nullptr);
    Al().alcDestroyContext(context_);
    Al().alcCloseDevice(device_);
  }
  const char* Name() const override { return "openal"; }
  int CreateVoice() override {
    ALuint src = 0;
    Al().alGenSources(1, &src);
    if (Al().alGetError() != AL_NO_ERROR) {
      Log::Error("Audio: OpenAL could not make another source");
      return -1;
    }
    sources_[next_] = src;
    // Ids count up from 1 and are not reused, so a stale id can't reach a newer voice.
    return next_++;
  }
  void DestroyVoice(int voice) override {
    if (auto it = sources_.find(voice); it != sources_.end()) {
      Al().alDeleteSources(1, &it->second);
      sources_.erase(it);
    }
  }
  void Play(int voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float pitch, float volume) override {
    ALuint src = Source(voice);
    if (!src) return;
    // OpenAL refuses to change the buffer of a playing source, so the source is stopped first.
    // Detaching the old buffer also means that a null, empty or refused clip leaves the voice
    // quiet instead of holding the previous sound.
    Al().alSourceStop(src);
    Al().alSourcei(src, AL_BUFFER, 0);
    if (!clip || clip->Frames() == 0) return;
    ALuint buffer = Buffer(clip);
    if (!buffer) return;
    Al().alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
    Al().alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // OpenAL accepts only a pitch above zero, so zero and negative values become a very slow 0.01.
    // SetPitch does the same.
    Al().alSourcef(src, AL_PITCH, pitch > 0 ? pitch : 0.01f);
    Al().alSourcef(src, AL_GAIN, volume);
    Al().alSourcePlay(src);
  }
  void Stop(int voice) override {
    if (ALuint src = Source(voice)) Al().alSourceStop(src);
  }
  void SetLoop(int voice, bool loop) override {
    if (ALuint src = Source(voice)) Al().alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
  void SetPitch(int voice, float pitch) override {
    if (ALuint src = Source(voice)) Al().alSourcef(src, AL_PITCH, pitch > 0 ? pitch : 0.01f);
  }
  void SetVolume(int voice, float volume) override {
    if (ALuint src = Source(voice)) Al().alSourcef(src, AL_GAIN, volume);
  }
  bool IsPlaying(int voice) const override {
    auto it = sources_.find(voice);
    if (it == sources_.end()) return false;
    ALint state = AL_STOPPED;
    Al().alGetSourcei(it->second, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }

 private:
  struct ClipBuffer {
    std::shared_ptr<const AudioClip> clip;  // keeps the id from being reused
    ALuint buffer = 0;
  };
  // Gives 0 for an unknown voice, which the callers take as no source and skip.
  ALuint Source(int voice) const {
    auto it = sources_.find(voice);
    return it == sources_.end() ? 0 : it->second;
  }
  // Returns the clip's buffer, uploading the samples on first use. A result of 0 means failure;
  // failures are not stored, so the next Play of that clip tries again and logs again.
  ALuint Buffer(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = buffers_.find(clip->Id()); it != buffers_.end()) return it->second.buffer;
    ALenum format = clip->Channels() == 1 ? AL_FORMAT_MONO16 : clip->Channels() == 2 ? AL_FORMAT_STEREO16 : 0;
    if (!format) {
      Log::Error("Audio: " + clip->Name() + " has " + std::to_string(clip->Channels()) + " channels; only mono and stereo play");
      return 0;
    }
    ALuint buffer = 0;
    Al().alGenBuffers(1, &buffer);
    Al().alBufferData(buffer, format, clip->Samples().data(),
                 static_cast<ALsizei>(clip->Samples().size() * sizeof(int16_t)), clip->SampleRate());
    if (Al().alGetError() != AL_NO_ERROR) {
      Log::Error("Audio: OpenAL refused the samples of " + clip->Name());
      Al().alDeleteBuffers(1, &buffer);
      return 0;
    }
    // The entry holds the clip as well as the buffer, so the clip stays in memory as long as the
    // backend does.
    buffers_[clip->Id()] = {clip, buffer};
    return buffer;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::unordered_map<int, ALuint> sources_;
  std::unordered_map<uint64_t, ClipBuffer> buffers_;
  int next_ = 1;
};

}  // namespace

// Returns null on failure, after undoing the steps that had succeeded, so that the caller can fall
// back to another backend.
std::unique_ptr<AudioBackend> MakeOpenAlBackend() {
  if (!audio_detail::LoadOpenAl()) return nullptr;  // logged
  ALCdevice* device = Al().alcOpenDevice(nullptr);
  if (!device) return nullptr;
  ALCcontext* context = Al().alcCreateContext(device, nullptr);
  if (!context || !Al().alcMakeContextCurrent(context)) {
    if (context) Al().alcDestroyContext(context);
    Al().alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace engine
