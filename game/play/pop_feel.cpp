#include "game/play/pop_feel.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"

namespace proQuillo {

// ---- PopSquash ----

engine::Vec3 PopSquash::ScaleAt(float t) {
  t = engine::Clamp01(t);
  if (t < 0.5f) {  // squash: wider, flatter
    float s = t / 0.5f;
    return {1 + kSquash * s, 1 - kSquash * s, 1 + kSquash * s};
  }
  float s = (t - 0.5f) / 0.5f;  // burst: from the squash to an even swell
  return engine::Lerp(engine::Vec3(1 + kSquash, 1 - kSquash, 1 + kSquash), engine::Vec3(kBurst, kBurst, kBurst), s);
}

void PopSquash::Show(engine::MeshRenderer& body, engine::Transform* effects) {
  engine::Scene* scene = body.GetScene();
  if (!scene) return;
  // The stand-ins made so far (of any scene: one that is gone reads null and is dropped).
  static std::vector<engine::Ref<PopSquash>> made;
  std::erase_if(made, [](const engine::Ref<PopSquash>& r) { return !r; });
  PopSquash* squash = nullptr;
  for (const auto& r : made)
    if (r->GetScene() == scene && !r->Playing()) {
      squash = r.Get();
      break;
    }
  if (!squash) {
    engine::SceneObject* obj = scene->CreateObject("PopSquash", effects);
    obj->AddComponent<engine::MeshRenderer>();
    squash = obj->AddComponent<PopSquash>();
    made.emplace_back(squash);
  }
  engine::Transform& from = body.GetTransform();
  engine::Transform& to = squash->GetTransform();
  to.SetPosition(from.GetPosition());
  to.SetRotation(from.GetRotation());
  squash->m_vecScale = from.GetLossyScale();
  squash->m_floElapsed = 0;
  to.SetLocalScale(squash->m_vecScale);
  squash->m_renderer = squash->GetObject().GetComponent<engine::MeshRenderer>();
  squash->m_renderer->SetMesh(body.GetMesh());
  squash->m_renderer->SetSharedMaterial(body.GetSharedMaterial());
  squash->m_renderer->SetEnabled(true);
  squash->SetEnabled(true);
}

// Idle stand-ins stay where they are with their renderer and their ticks off: switching
// objects on and off would change the scene's lists on every pop.
void PopSquash::OnFrame() {
  m_floElapsed += engine::Time::DeltaTime();
  if (!Playing()) {
    if (m_renderer) m_renderer->SetEnabled(false);
    SetEnabled(false);
    return;
  }
  engine::Vec3 f = ScaleAt(m_floElapsed / kSeconds);
  GetTransform().SetLocalScale({m_vecScale.x * f.x, m_vecScale.y * f.y, m_vecScale.z * f.z});
}

// ---- SawPictureHold ----

void SawPictureHold::HoldBlade(engine::Transform& saw) {
  engine::Transform* blade = saw.Find("Juzi");  // a child lookup: nothing allocated per pop
  if (!blade) return;
  auto* hold = blade->GetObject().GetComponent<SawPictureHold>();
  if (!hold) hold = blade->GetObject().AddComponent<SawPictureHold>();
  hold->Hold();
}

void SawPictureHold::Hold() {
  if (Holding()) return;
  engine::Transform& t = GetTransform();
  m_vecRestLocal = t.GetLocalPosition();
  m_vecHeldAt = t.GetPosition();
  m_quaHeldTurn = t.GetRotation();
  m_floLeft = kHoldSeconds + kCatchUpSeconds;
  SetEnabled(true);
}

void SawPictureHold::OnLateFrame() {
  m_floLeft = std::max(0.0f, m_floLeft - engine::Time::UnscaledDeltaTime());
  engine::Transform& t = GetTransform();
  engine::Transform* saw = t.GetParent();
  if (!saw || m_floLeft <= 0) {  // back on the saw; no ticks until the next hold
    t.SetLocalPosition(m_vecRestLocal);
    SetEnabled(false);
    return;
  }
  if (m_floLeft > kCatchUpSeconds) {  // the picture stands still, spin and all
    t.SetPosition(m_vecHeldAt);
    t.SetRotation(m_quaHeldTurn);
    return;
  }
  float back = 1 - m_floLeft / kCatchUpSeconds;
  t.SetPosition(engine::Lerp(m_vecHeldAt, saw->TransformPoint(m_vecRestLocal), engine::EaseValue(engine::Ease::OutQuad, back)));
}

}  // namespace proQuillo
