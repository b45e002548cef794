// Balloons on the fixture maps: pops by the saw only, the star rule counted once per physics
// step, three stars stopping the saw, the replay, and the selected skin's look and pop effect.
#include "game/play/balloon.h"
#include "level_fixture.h"

namespace proQuillo::test {
namespace {
using engine::Vec3;

class BalloonsTest : public LevelTest {
 protected:
  // Puts the resting saw on a spot and lets two physics steps pass: the pops, then the count.
  void SawTo(Vec3 at) {
    Rig().SetPosition(at);
    h.Frames(4);
  }
  BalloonsOneLevel& Tracker() { return *hub.BH.m_balloons; }
  int Popped() {
    int n = 0;
    for (auto& b : *Tracker().m_lisBall) n += b->GetBSelfActive() ? 0 : 1;
    return n;
  }
};

TEST_F(BalloonsTest, StarLevelsFollowThePoppedCountAndThreeStarsStopTheSaw) {
  BuildLevel(17);  // thresholds 3, 4, 6
  ASSERT_EQ(Tracker().m_curCount, 7);
  EXPECT_EQ(hub.BH.GetCurStarLevel(), StarLevel::Default);
  struct Step {
    Vec3 spot;
    int popped;
    std::vector<int> reported;
  };
  for (const Step& s : {Step{{-1.5f, 2, 0}, 3, {1}}, Step{{-0.5f, 2, 0}, 4, {1, 2}}, Step{{0.5f, 2, 0}, 5, {1, 2}},
                        Step{{1.5f, 2, 0}, 6, {1, 2, 3}}, Step{{1.5f, 4, 0}, 7, {1, 2, 3}}}) {
    SawTo(s.spot);
    EXPECT_EQ(Popped(), s.popped);
    EXPECT_EQ(services.stars, s.reported) << "after " << s.popped << " pops";
    if (s.popped >= 6) {
      EXPECT_EQ(Saw().m_curState, SawToothState::Stop) << "three stars stop the saw";
      EXPECT_FALSE(Rig().GetUseGravity());
    }
  }
  EXPECT_EQ(std::count(services.sounds.begin(), services.sounds.end(), 0), 7) << "a pop sound for each balloon";
  EXPECT_EQ(host->Count("Shock"), 7) << "a vibration for each balloon";

  // The replay shows every balloon again and forgets the stars, without telling anyone.
  hub.BH.RefreshCurLevel();
  EXPECT_EQ(Popped(), 0);
  EXPECT_EQ(hub.BH.GetCurStarLevel(), StarLevel::Default);
  EXPECT_EQ(services.stars.size(), 3u);
}

TEST_F(BalloonsTest, AStepThatPopsPastTheThirdThresholdEarnsThreeStars) {
  BuildLevel(17);  // thresholds 3, 4, 6 of 7 balloons
  auto popNext = [&](int n) {
    for (auto& b : *Tracker().m_lisBall)
      if (n > 0 && b->GetBSelfActive()) {
        b->SetBSelfActive(false);
        --n;
      }
    h.Frames(2);
  };
  popNext(5);
  EXPECT_EQ(services.stars, std::vector<int>{2});
  popNext(2);  // 5 -> 7 in one step
  EXPECT_EQ(services.stars, (std::vector<int>{2, 3}));
  EXPECT_EQ(Saw().m_curState, SawToothState::Stop);
}

TEST_F(BalloonsTest, SeveralPopsInOneStepAreCountedTogether) {
  BuildLevel(0);  // thresholds 5, 7, 11; clusters of four and three
  SawTo({-1, 2, 0});
  EXPECT_EQ(Popped(), 4);
  EXPECT_TRUE(services.stars.empty()) << "below one star the level stays Default";
  SawTo({1, 2, 0});
  EXPECT_EQ(Popped(), 7);
  EXPECT_EQ(services.stars, std::vector<int>{2}) << "from 4 to 7 in one step: Two, never One";
  EXPECT_EQ(hub.BH.GetCurStarLevel(), StarLevel::Two);

  // A count that moves within one band reports nothing new.
  BuildLevel(0);
  services.stars.clear();
  for (Vec3 spot : {Vec3(-1, 2, 0), Vec3(0, 4, 0), Vec3(-2, -4, 0), Vec3(1, 2, 0)}) SawTo(spot);
  EXPECT_EQ(Popped(), 9);
  EXPECT_EQ(services.stars, (std::vector<int>{1, 2})) << "4, 5 (One), 6 (still One), 9 (Two)";
}

TEST_F(BalloonsTest, OnlyTheSawPopsAndThePopWearsTheSelectedSkin) {
  BuildLevel(0);
  for (auto& b : *Tracker().m_lisBall) {
    ASSERT_TRUE(b->m_matCur);
    EXPECT_EQ(b->m_matCur, (*Tracker().m_lisBall)[0]->m_matCur) << "one material for the level";
    EXPECT_EQ(b->m_meshRender->CurrentMaterial(), b->m_matCur);
  }
  EXPECT_EQ((*Tracker().m_lisBall)[0]->m_matCur->color, engine::Color(1, 0, 0x10 / 255.0f, 1)) << "skin 3 is pifu01";

  // A preview dot (a trigger with a kinematic body) passes through without a pop.
  engine::Transform* dot = h.Scene().Find("3DSawTooth/MovePath/Sphere (0)") ? &h.Scene().Find("3DSawTooth/MovePath/Sphere (0)")->GetTransform() : nullptr;
  ASSERT_NE(dot, nullptr);
  dot->SetPosition({-1, 2, 0});
  h.Frames(4);
  EXPECT_EQ(Popped(), 0);

  SawTo({1, 2, 0});
  EXPECT_EQ(Popped(), 3);
  EXPECT_EQ(std::count(services.effects.begin(), services.effects.end(), "baokai 01"), 3);
  ASSERT_TRUE(services.lastEffect);
  EXPECT_EQ(services.lastEffect->GetTransform().GetParent()->GetObject().GetName(), "Effects");
  ExpectNear(services.lastEffect->GetTransform().GetLocalScale(), {0.18f, 0.18f, 0.18f});
}

TEST_F(BalloonsTest, ALevelWithoutAGroupOrThresholdsBuildsNoCounting) {
  BuildLevel(17);
  BalloonsOneLevel* first = hub.BH.m_balloons.get();
  // Map index 2 has no template: no group, so a tracker without balloons that never counts.
  h.ClearLogs();
  BuildLevel(2);
  EXPECT_TRUE(h.Logged("------BallonsOneLevel: obj can not be null"));
  EXPECT_NE(hub.BH.m_balloons.get(), first);
  EXPECT_EQ(hub.BH.GetCurStarLevel(), StarLevel::Zero);
  // A map index without thresholds keeps the previous, stopped tracker.
  DataManager::Instance().SetParameter1(40);
  BalloonsOneLevel* kept = hub.BH.m_balloons.get();
  hub.BH.SetLevel(40);
  EXPECT_TRUE(h.Logged("-------->count is null"));
  EXPECT_EQ(hub.BH.m_balloons.get(), kept);
}

}  // namespace
}  // namespace proQuillo::test
