#include "game/play/zone_flow.h"

#include <cmath>
#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"

namespace proQuillo {

namespace {
constexpr float kFront = -0.52f;     // just in front of the zone's box, towards the camera
constexpr float kHalfLength = 0.11f;  // a streak's half length, in zone widths
constexpr float kTravel = 1 - 2 * kHalfLength;
}

void ZoneFlow::OnCreate() {
  engine::Scene* scene = GetScene();
  if (!scene || rows <= 0 || perRow <= 0) return;
  for (int r = 0; r < rows; ++r)
    for (int i = 0; i < perRow; ++i) {
      engine::SceneObject* streak = scene->CreateObject("Streak", &GetTransform());
      auto* mesh = streak->AddComponent<engine::MeshRenderer>();
      mesh->meshName = "Quad";
      mesh->materialPath = "Material/ZoneArrow";
      engine::Transform& t = streak->GetTransform();
      t.SetLocalScale({2 * kHalfLength, 0.05f, 1});
      // Rows across the zone, each row's streaks spread evenly and offset from the next row's.
      float y = rows == 1 ? 0 : -0.3f + 0.6f * static_cast<float>(r) / static_cast<float>(rows - 1);
      float x = -0.5f + kHalfLength +
                kTravel * (static_cast<float>(i) + 0.5f * static_cast<float>(r % 2)) / static_cast<float>(perRow);
      t.SetLocalPosition({x, y, kFront});
      m_streaks.emplace_back(&t);
    }
}

void ZoneFlow::OnFrame() {
  const float step = speed * engine::Time::DeltaTime();
  for (auto& ref : m_streaks) {
    engine::Transform* t = ref.Get();
    if (!t) continue;
    engine::Vec3 p = t->GetLocalPosition();
    p.x += step;
    if (p.x > 0.5f - kHalfLength) p.x -= kTravel;  // whole streaks only, inside the zone
    t->SetLocalPosition(p);
  }
}

}  // namespace proQuillo
