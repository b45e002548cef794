// The pop's feel on the real game scene: the popped balloon's body squashes and bursts, the
// (rounded steel) blade's picture holds and catches up, and nothing of it stays once the
// flight is over.
#include <algorithm>

#include "engine/core/scene.h"
#include "game/play/balloons_one_level.h"
#include "game/play/pop_feel.h"
#include "game/play/saw_blade_mesh.h"
#include "run_fixture.h"

namespace quillo::test {
namespace {

using PopFeel = GameRunTest;

TEST_F(PopFeel, PopsSquashAndBurstAndTheBladePictureHoldsThenCatchesUp) {
  ReachLobby();
  Begin();
  engine::SceneObject* effects = h.Scene().Find("Effects");
  engine::Transform* blade = &h.Scene().Find("3DSawTooth/SawTooth/Juzi")->GetTransform();
  ASSERT_TRUE(effects && blade);
  auto* look = blade->GetObject().GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(look->GetMesh(), proQuillo::SawBladeMesh()) << "the rounded steel blade, not the plain toothed disk";
  // About 0.87; dividing a measured width over height by it gives 1 for an undeformed body.
  const float restRatio = 0.34f / 0.39f;  // the balloon body's width over its height

  Throw({-0.12f, -0.48f});  // the first map's designed three-star throw
  float widest = 0, tallestBurst = 0, farthestHold = 0;
  int squashesShown = 0;
  // The condition doubles as a probe: it runs before each frame and keeps the extremes, because a
  // squash is over long before the panel opens. It gives up after 12 seconds, 720 frames.
  FramesUntil([&] {
    for (engine::Transform* c : effects->GetTransform().Children()) {
      auto* squash = c->GetObject().GetComponent<proQuillo::PopSquash>();
      if (!squash || !squash->Playing() || !c->GetObject().GetComponent<engine::MeshRenderer>()->IsEnabled()) continue;
      engine::Vec3 s = c->GetLossyScale();
      widest = std::max(widest, s.x / s.y / restRatio);
      tallestBurst = std::max(tallestBurst, s.y / 0.39f);
    }
    // The parent's origin in world space is where the picture sits when nothing holds it back, so
    // the distance is its lag.
    engine::Vec3 onSaw = blade->GetParent()->TransformPoint(engine::Vec3::Zero());
    farthestHold = std::max(farthestHold, (blade->GetPosition() - onSaw).Magnitude());
    return Open("PanelSuccess");
  }, 12);
  ASSERT_TRUE(Open("PanelSuccess"));
  for (engine::Transform* c : effects->GetTransform().Children()) squashesShown += c->GetObject().GetName() == "PopSquash";

  // With the rest ratio divided out, 1.5 means a body about 1.31 times as wide as high.
  EXPECT_GT(widest, 1.5f) << "the body flattens before it bursts";
  EXPECT_GT(tallestBurst, 1.2f) << "and swells as it bursts";
  EXPECT_GT(farthestHold, 0.05f) << "the blade's picture stood still while the saw flew on";
  // Speed times time: at 12 units a second, the hold and the catch-up together bound the lag.
  EXPECT_LT(farthestHold, 12 * (proQuillo::SawPictureHold::kHoldSeconds + proQuillo::SawPictureHold::kCatchUpSeconds))
      << "no farther behind than the fastest saw flies in one hold";
  EXPECT_GE(squashesShown, 1);
  EXPECT_LT(squashesShown, proQuillo::MainManager::Instance().BH->m_balloons->m_curBurstCount)
      << "stand-ins are reused from pop to pop";

  // Leaves the last squash time to end; its object stays, only the renderer goes off.
  h.Seconds(0.3f);
  for (engine::Transform* c : effects->GetTransform().Children()) {
    if (c->GetObject().GetName() == "PopSquash") {
      EXPECT_FALSE(c->GetObject().GetComponent<engine::MeshRenderer>()->IsEnabled()) << "squashes end";
    }
  }
  EXPECT_EQ(blade->GetLocalPosition(), engine::Vec3::Zero()) << "the blade is back on the saw";
}

}  // namespace
}  // namespace quillo::test
