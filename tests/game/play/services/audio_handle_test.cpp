// The audio service on real sources with the silent backend, which keeps time like a sound
// device: a one-shot source is busy for its clip's length (0.5 s here) and then free again.
#include <gtest/gtest.h>

#include "engine/core/settings_store.h"
#include "services_fixture.h"

namespace proQuillo::test {
namespace {

using AudioTest = ServicesTest;

TEST_F(AudioTest, OneShotSoundsTakeTheFirstFreePoolSourceAndAreDroppedWhenAllAreBusy) {
  ToolsManager& t = tools();
  t.PlayAudio(0, false, 1);
  t.PlayAudio(1, false, 1);
  EXPECT_TRUE(Pool(0).IsPlaying());
  EXPECT_TRUE(Pool(1).IsPlaying());
  EXPECT_FALSE(Pool(2).IsPlaying());
  EXPECT_EQ(audio().m_listCurIndex, (std::vector<int>{0, 1, -1}));
  EXPECT_EQ(Pool(1).GetClip(), t.GetAudio(1));
  EXPECT_FALSE(Pool(1).GetLoop());

  t.PlayAudio(2, false, 1.5f);
  EXPECT_FLOAT_EQ(Pool(2).GetPitch(), 1.5f);
  t.PlayAudio(0, false, 1);  // every source busy: dropped, nothing recorded or restarted
  EXPECT_EQ(audio().m_listCurIndex, (std::vector<int>{0, 1, 2}));
  EXPECT_FLOAT_EQ(Pool(2).GetPitch(), 1.5f);

  h.Seconds(0.6f);  // the 0.5 s clips end by themselves
  EXPECT_FALSE(Pool(0).IsPlaying());
  t.PlayAudio(2, false, 1);
  EXPECT_EQ(audio().m_listCurIndex, (std::vector<int>{2, 1, 2}));
  EXPECT_TRUE(Pool(0).IsPlaying());
}

TEST_F(AudioTest, ADestroyedPoolSourceIsPassedOver) {
  h.Scene().Destroy(&refs.m_listAudio[0].Get()->GetObject());
  h.Frames(1);
  tools().PlayAudio(0, false, 1);
  EXPECT_EQ(audio().m_listCurIndex, (std::vector<int>{-1, 0, -1}));
  EXPECT_TRUE(Pool(1).IsPlaying());
}

TEST_F(AudioTest, LoopedSoundsUseTheLoopingSourceAndStopIndexFindsTheirIndex) {
  ToolsManager& t = tools();
  engine::AudioSource& loop = *refs.m_auFrontLoop.Get();
  t.PlayAudio(0, false, 1);
  t.PlayAudio(2, true, 0.8f);
  EXPECT_TRUE(loop.IsPlaying());
  EXPECT_TRUE(loop.GetLoop());
  EXPECT_FLOAT_EQ(loop.GetPitch(), 0.8f);
  EXPECT_EQ(audio().CurIndexLoop, 2);
  h.Seconds(1.0f);
  EXPECT_TRUE(loop.IsPlaying());  // past the clip's end it loops on

  t.StopAudio(2);
  EXPECT_FALSE(loop.IsPlaying());
  EXPECT_EQ(audio().CurIndexLoop, -1);
}

// CurIndexLoop is 0 before any looped sound: the first StopIndex (0) goes to the looping
// source, leaving the one-shot sound 0 playing; the second one stops it.
TEST_F(AudioTest, StopIndexZeroRightAfterStartUpStopsOnlyTheLoopingSource) {
  ToolsManager& t = tools();
  t.PlayAudio(0, false, 1);
  t.StopAudio(0);
  EXPECT_TRUE(Pool(0).IsPlaying());
  EXPECT_EQ(audio().CurIndexLoop, -1);
  t.StopAudio(0);
  EXPECT_FALSE(Pool(0).IsPlaying());
  EXPECT_EQ(audio().m_listCurIndex[0], -1);
}

TEST_F(AudioTest, MusicStartsOnceAndAgainOnlyAfterTheMusicSwitchWentOff) {
  ToolsManager& t = tools();
  engine::AudioSource& bg = *refs.m_auBG.Get();
  t.PlayBgAudio(0, false);
  EXPECT_TRUE(bg.IsPlaying());
  EXPECT_TRUE(bg.GetLoop());  // the loop argument is not passed on: music loops
  EXPECT_EQ(bg.GetClip(), engine::AudioClip::Load("Audio/BGM"));

  bg.Stop();
  t.PlayBgAudio(0, false);  // index 0 is already set up: not started again
  EXPECT_FALSE(bg.IsPlaying());

  t.SwitchBgAudio(true);
  EXPECT_TRUE(bg.IsPlaying());
  t.SwitchBgAudio(false);
  EXPECT_FALSE(bg.IsPlaying());
  EXPECT_EQ(audio().CurBgIndex, -1);
  t.PlayBgAudio(0, false);
  EXPECT_TRUE(bg.IsPlaying());
}

TEST_F(AudioTest, StopAtAllSilencesThePoolButNotTheMusicNorTheLoop) {
  ToolsManager& t = tools();
  t.PlayBgAudio(0, false);
  t.PlayAudio(1, true, 1);
  t.PlayAudio(0, false, 1);
  t.PlayAudio(0, false, 1);
  t.StopAudtioAtAll();
  EXPECT_FALSE(Pool(0).IsPlaying());
  EXPECT_FALSE(Pool(1).IsPlaying());
  EXPECT_EQ(audio().m_listCurIndex, (std::vector<int>{-1, -1, -1}));
  EXPECT_TRUE(refs.m_auBG->IsPlaying());
  EXPECT_TRUE(refs.m_auFrontLoop->IsPlaying());
}

TEST_F(AudioTest, SwitchingAllSoundsOffStopsPoolAndLoopAndOnResumesTheLoop) {
  ToolsManager& t = tools();
  t.PlayAudio(1, true, 1);
  t.PlayAudio(0, false, 1);
  t.SwitchAudioAtAll(false);
  EXPECT_FALSE(Pool(0).IsPlaying());
  EXPECT_FALSE(refs.m_auFrontLoop->IsPlaying());
  EXPECT_EQ(audio().CurIndexLoop, -1);
  EXPECT_EQ(audio().m_listCurIndex, (std::vector<int>{-1, -1, -1}));
  t.SwitchAudioAtAll(true);
  EXPECT_TRUE(refs.m_auFrontLoop->IsPlaying());
  EXPECT_FALSE(Pool(0).IsPlaying());
}

// The switches are texts: only exactly "false" is off.
TEST_F(AudioTest, OnlyTheExactTextFalseTurnsASwitchOff) {
  struct Case {
    const char* stored;  // nullptr: the key is absent
    bool plays;
  };
  for (Case c : {Case{nullptr, true}, Case{"false", false}, Case{"False", true}, Case{"0", true}, Case{"", true},
                 Case{"true", true}}) {
    SCOPED_TRACE(c.stored ? c.stored : "(absent)");
    auto& store = engine::SettingsStore::Get();
    store.DeleteAll();
    if (c.stored) {
      store.SetString("FMouseSwitch", c.stored);
      store.SetString("BGSoundSwitch", c.stored);
    }
    SetUpTools();
    ToolsManager& t = tools();
    refs.m_auBG->Stop();
    refs.m_auFrontLoop->Stop();
    for (int i = 0; i < kPool; ++i) Pool(i).Stop();

    t.PlayAudio(0, false, 1);
    t.PlayAudio(1, true, 1);
    t.PlayBgAudio(0, false);
    EXPECT_EQ(Pool(0).IsPlaying(), c.plays);
    EXPECT_EQ(refs.m_auFrontLoop->IsPlaying(), c.plays);
    EXPECT_EQ(refs.m_auBG->IsPlaying(), c.plays);
    EXPECT_EQ(audio().CurBgIndex, c.plays ? 0 : -1);
  }
}

TEST_F(AudioTest, ClipIndexesOutsideTheTablePlayNothing) {
  ToolsManager& t = tools();
  EXPECT_EQ(t.GetAudio(10), nullptr);
  EXPECT_EQ(t.GetAudio(-1), nullptr);
  EXPECT_EQ(t.GetAudio(9), nullptr);  // "Audio/yeah" is not in this content
  EXPECT_NE(t.GetAudio(2), nullptr);
  t.PlayAudio(10, false, 1);
  EXPECT_FALSE(Pool(0).IsPlaying());  // a source given no clip stays silent
  EXPECT_EQ(audio().m_listCurIndex[0], 10);
}

}  // namespace
}  // namespace proQuillo::test
