// A zone's streaks show which way it pushes: they slide along the zone's own +x, however the
// map turns it, and stay whole inside the zone.
#include "engine/render/mesh_renderer.h"
#include "game/play/zone_flow.h"
#include "gameplay_fixture.h"

namespace proQuillo::test {
namespace {

TEST_F(GameplayTest, ZoneStreaksSlideTheWayTheZonePointsAndStayInside) {
  engine::SceneObject* zone = h.Scene().CreateObject("Wind");
  zone->GetTransform().SetLocalScale({2.5f, 1.4f, 1});
  zone->GetTransform().SetLocalRotation(engine::Quat::Euler(0, 0, 180));  // pointing to -x
  zone->AddComponent<ZoneFlow>();
  std::vector<engine::Transform*> streaks;
  for (engine::Transform* c : zone->GetTransform().Children())
    if (c->GetObject().GetName() == "Streak") streaks.push_back(c);
  ASSERT_EQ(streaks.size(), 9u);
  EXPECT_EQ(streaks[0]->GetObject().GetComponent<engine::MeshRenderer>()->materialPath, "Material/ZoneArrow");
  EXPECT_EQ(streaks[0]->GetObject().GetComponent<engine::Collider>(), nullptr) << "for the eye only";

  const float before = streaks[0]->GetPosition().x;
  h.Frames(6);  // 0.1 s
  EXPECT_LT(streaks[0]->GetPosition().x, before - 0.05f) << "moving along the zone's +x, here world -x";
  for (int f = 0; f < 240; ++f) {
    h.Frames(1);
    for (engine::Transform* s : streaks) {
      ASSERT_GE(s->GetLocalPosition().x - 0.11f, -0.5f - 1e-4f);
      ASSERT_LE(s->GetLocalPosition().x + 0.11f, 0.5f + 1e-4f);
    }
  }
}

}  // namespace
}  // namespace proQuillo::test
