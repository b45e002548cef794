/*
 * Stands in for a sound device by keeping time only. Play starts a voice at position 0, Advance
 * moves the playing voices by the frame's seconds, and a voice that doesn't loop stops at its
 * clip's end. IsPlaying therefore changes much as it would with real sound, provided that Advance
 * is called every frame.
 */
#include <cmath>
#include <unordered_map>

#include "engine/audio/audio.h"

namespace engine {
namespace {

// Each voice keeps its play position in seconds of clip time; pitch is the rate at which
// that position moves, as it is on a device.
class SilentBackend : public AudioBackend {
 public:
  const char* Name() const override { return "silent"; }
  int CreateVoice() override {
    voices_[next_] = {};
    return next_++;
  }
  void DestroyVoice(int voice) override { voices_.erase(voice); }
  void Play(int voice, const std::shared_ptr<const AudioClip>& clip, bool loop, float pitch, float volume) override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // A null or zero-length clip never counts as playing. Advance relies on this: it reads the
    // clip unchecked and divides by its length in fmod.
    it->second = {clip, 0.0, loop, pitch, volume, clip && clip->Length() > 0};
  }
  void Stop(int voice) override {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.playing = false;
  }
  void SetLoop(int voice, bool loop) override {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
  }
  void SetPitch(int voice, float pitch) override {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = pitch;
  }
  void SetVolume(int voice, float volume) override {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
  }
  bool IsPlaying(int voice) const override {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing;
  }
  void Advance(float seconds) override {
    for (auto& [id, v] : voices_) {
      if (!v.playing) continue;
      double length = v.clip->Length();
      // A pitch of zero or less holds the position still, so such a voice keeps playing until its
      // pitch is raised or it is stopped.
      v.position += static_cast<double>(seconds) * (v.pitch > 0 ? v.pitch : 0.0f);
      // The small margin ends a clip on time when summed frame times fall just short of its length
      // through rounding.
      if (v.position + 1e-6 < length) continue;
      // Keeping the remainder holds the loop in time: in a 2 s clip, a step from 1.9 to 2.1 goes
      // on at 0.1, not at 0.
      if (v.loop) v.position = std::fmod(v.position, length);
      else v.playing = false;
    }
  }

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // seconds into the clip
    bool loop = false;
    float pitch = 1, volume = 1;
    bool playing = false;
  };
  std::unordered_map<int, Voice> voices_;
  int next_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace engine
