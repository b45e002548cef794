/*
 * Plays short generated tones through a silent audio server and checks how long a source counts as
 * busy. The fixture writes a WAV and an OGG file into its own content folder before adding the
 * server; clips are then named without the Resources folder or the extension, so "Audio/pop" means
 * Resources/Audio/pop.wav. Tests put a clip on a source, call Play and move time on by stepping
 * the harness 0.1 s a frame. Loaded clips are kept in a cache shared by all tests, so the fixture
 * clears it before and after each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include <sndfile.h>

#include "engine/audio/audio.h"
#include "engine/core/component_registry.h"
#include "harness.h"

namespace {
namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioServer;
using engine::AudioSource;

// Writes a sine tone of the given length as a real WAV or OGG file.
void WriteTone(const fs::path& file, float seconds, int format, int channels = 1) {
  fs::create_directories(file.parent_path());
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(file.string().c_str(), SFM_WRITE, &info);
  // A failed ASSERT leaves only this helper; the fixture's constructor carries on, and the test
  // then fails on the missing clip.
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  auto frames = static_cast<sf_count_t>(seconds * info.samplerate);
  // A frame holds one sample for each channel. One second of stereo is 22050 frames but 44100
  // floats, and sf_writef_float below takes the count in frames.
  std::vector<float> samples(static_cast<size_t>(frames * channels));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
  sf_writef_float(f, samples.data(), frames);
  sf_close(f);
}

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    engine::RegisterAudioComponents();
    AudioClip::ClearCache();
    h.UseContent(h.DataDir());
    WriteTone(h.DataDir() / "Resources/Audio/pop.wav", 0.5f, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    WriteTone(h.DataDir() / "Resources/Audio/BGM.ogg", 1.0f, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2);
    h.Engine().AddServer<AudioServer>(AudioServer::Mode::Silent);
  }
  // Runs before the harness is destroyed, since members outlive the destructor's body.
  ~AudioTest() override { AudioClip::ClearCache(); }
  AudioSource* Source(const char* name) { return h.Scene().CreateObject(name)->AddComponent<AudioSource>(); }
  // Although declared last, it is built before the constructor's body, which already uses it.
  quillo::test::Harness h{0.1f};
};

TEST_F(AudioTest, ClipsLoadFromWavAndOggByResourcePathOnce) {
  auto pop = AudioClip::Load("Audio/pop");
  auto bgm = AudioClip::Load("Audio/BGM");
  ASSERT_TRUE(pop && bgm);
  EXPECT_NEAR(pop->Length(), 0.5f, 1e-3);
  EXPECT_EQ(pop->Channels(), 1);
  EXPECT_NEAR(bgm->Length(), 1.0f, 1e-3);
  EXPECT_EQ(bgm->Channels(), 2);
  EXPECT_EQ(AudioClip::Load("Audio/pop"), pop) << "a second load gives the kept clip";

  EXPECT_EQ(AudioClip::Load("Audio/none"), nullptr);
  EXPECT_EQ(AudioClip::Load("Audio/none"), nullptr);
  // The failed load is remembered as well: the second request returns null without a second
  // warning.
  EXPECT_EQ(h.Count(engine::LogLevel::Warning, "Audio/none"), 1);
}

TEST_F(AudioTest, ASourceIsBusyForTheClipLengthOverPitchThenFree) {
  struct Case { float pitch; int busyFrames; };
  // 0.5 s at 0.1 s a frame: five frames at pitch 1, three at pitch 2 (0.2 s of clip a frame).
  for (Case c : {Case{1.0f, 5}, Case{2.0f, 3}, Case{0.5f, 10}}) {
    AudioSource* s = Source("pool");
    s->SetClip(AudioClip::Load("Audio/pop"));
    s->SetPitch(c.pitch);
    s->Play();
    // Checks both sides of the end. At pitch 2 the clip lasts 0.25 s, or two and a half frames, so
    // it is still busy after two and free after three.
    h.Frames(c.busyFrames - 1);
    EXPECT_TRUE(s->IsPlaying()) << "pitch " << c.pitch;
    h.Frames(1);
    EXPECT_FALSE(s->IsPlaying()) << "pitch " << c.pitch;
  }
}

TEST_F(AudioTest, LoopingPlaysOnStopFreesAndNoClipIsSilence) {
  AudioSource* loop = Source("loop");
  loop->SetClip(AudioClip::Load("Audio/pop"));
  loop->SetLoop(true);
  loop->Play();
  // 2.3 s is four full passes and 0.3 s of the fifth, so 0.2 s remain when looping is switched off
  // and five frames are more than enough.
  h.Frames(23);
  EXPECT_TRUE(loop->IsPlaying());
  loop->SetLoop(false);  // the current pass finishes, then it stops
  h.Frames(5);
  EXPECT_FALSE(loop->IsPlaying());

  loop->Play();
  loop->Stop();
  EXPECT_FALSE(loop->IsPlaying());

  AudioSource* empty = Source("empty");
  // Playing without a clip leaves the source free, so a pool can pick it again, and logs no error.
  empty->Play();
  EXPECT_FALSE(empty->IsPlaying());
  EXPECT_EQ(h.Count(engine::LogLevel::Error), 0);
}

TEST_F(AudioTest, ThePoolPicksTheFirstFreeSourceAfterClipsEnd) {
  // The game's one-shot pool: first source in order that is not playing.
  std::vector<AudioSource*> pool = {Source("a"), Source("b")};
  auto clip = AudioClip::Load("Audio/pop");
  // Returns the index of the source it started, or -1 when none is free.
  auto playOne = [&]() -> int {
    for (size_t i = 0; i < pool.size(); ++i) {
      if (pool[i]->IsPlaying()) continue;
      pool[i]->SetClip(clip);
      pool[i]->Play();
      return static_cast<int>(i);
    }
    return -1;
  };
  EXPECT_EQ(playOne(), 0);
  h.Frames(2);
  EXPECT_EQ(playOne(), 1);
  EXPECT_EQ(playOne(), -1) << "all busy: dropped";
  // Now a has played 0.5 s and b only 0.3 s, so the first slot is the free one.
  h.Frames(3);  // the first ends at 0.5 s
  EXPECT_EQ(playOne(), 0);
}

TEST_F(AudioTest, TimeScaleDoesNotSlowSoundAndCopiesDoNotShareAVoice) {
  AudioSource* s = Source("music");
  s->SetClip(AudioClip::Load("Audio/pop"));
  s->Play();
  // With scaled time at a standstill, five frames must still use up the 0.5 s clip.
  engine::Time::SetTimeScale(0);
  h.Frames(5);
  // The time scale is global and would carry over into later steps and tests.
  engine::Time::SetTimeScale(1);
  EXPECT_FALSE(s->IsPlaying());

  s->Play();
  // Copied while the original is playing: the copy takes over the clip but starts silent.
  engine::SceneObject* copy = h.Scene().Instantiate(s->GetObject());
  AudioSource* c = copy->GetComponent<AudioSource>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetClip(), s->GetClip());
  EXPECT_FALSE(c->IsPlaying());
  h.Scene().Destroy(&s->GetObject());
  // Lets the destruction take effect before the copy plays, so a voice shared with the original
  // would be gone by then.
  h.Frames(1);
  c->Play();
  EXPECT_TRUE(c->IsPlaying());
}

TEST_F(AudioTest, FileFieldsLoadTheClipAndPlayOnCreation) {
  fs::create_directories(h.DataDir() / "Resources");
  std::ofstream(h.DataDir() / "Resources/Sound.json")
      << R"({"name": "Sound", "components": [{"type": "AudioSource", "clip": "Audio/pop", "loop": true,
             "pitch": 2, "volume": 0.5, "playOnAwake": true}]})";
  engine::SceneObject* tpl = h.Engine().GetTemplates().Load("Sound");
  ASSERT_NE(tpl, nullptr);
  AudioSource* s = h.Scene().Instantiate(*tpl)->GetComponent<AudioSource>();
  ASSERT_NE(s, nullptr);
  // No frame has run and Play was never called, so playOnAwake must start the sound during
  // Instantiate.
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_TRUE(s->GetLoop());
  EXPECT_EQ(s->GetPitch(), 2);
  EXPECT_EQ(s->GetVolume(), 0.5f);
  ASSERT_TRUE(s->GetClip());
  EXPECT_EQ(s->GetClip()->Name(), "pop");
}

}  // namespace
