/*
 * Loads a particle effect, steps it by hand each frame and draws its particles as quads on a
 * canvas object. Over pairs the two objects, OnFrame advances the effect and checks for its end,
 * and Build draws the current particles. Finish and DropEffect take both down, whether the
 * particles ran out or the panel closed first.
 */
#include "game/ui/confetti_burst.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "game/play/tools_manager.h"

namespace proQuillo {

ConfettiBurst* ConfettiBurst::Over(engine::Transform& widget, engine::Transform& layer) {
  engine::Scene* scene = layer.GetObject().GetScene();
  if (!scene) return nullptr;
  engine::SceneObject* effect = ToolsManager::Instance().ResourcesLoad(kEffect, engine::Vec3::Zero(), engine::Quat::Euler(0, 0, 0), nullptr);
  auto* fx = effect ? effect->GetComponent<engine::ParticleEffect>() : nullptr;
  if (!fx) {
    // The template loaded but has no particle component, so the copy is removed rather than left
    // in the scene.
    if (effect) scene->Destroy(effect);
    return nullptr;
  }
  fx->SetEnabled(false);  // simulated and drawn by the burst, not by the 3D renderer
  fx->Play();
  engine::SceneObject* obj = scene->CreateObject("Confetti", &layer);
  auto* rect = obj->AddComponent<engine::RectTransform>();
  // Anchors at opposite corners with no size delta stretch the burst over the whole layer.
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  rect->SetSizeDelta({0, 0});
  auto* burst = obj->AddComponent<ConfettiBurst>();
  // Lets presses through to the widgets underneath.
  burst->raycastTarget = false;
  burst->m_target = &widget;
  burst->m_fx = fx;
  // ForEachBit subtracts this point, so only a particle's offset from the emitter reaches the
  // canvas.
  burst->m_origin = effect->GetTransform().GetPosition();
  return burst;
}

void ConfettiBurst::OnFrame() {
  if (m_fx) m_fx->Simulate(engine::Time::DeltaTime());
  if (!Alive()) Finish();
}

void ConfettiBurst::Build(const engine::UiDrawContext& ctx) {
  engine::Color tint = DrawColor();
  int n = 0;
  // For a size of 10, odd bits are strips 10 by 5 and even bits are squares 7 by 7.
  ForEachBit([&](const Bit& b) {
    // Paper bits: every other one a strip, so the rain does not read as dots.
    engine::Vec2 half = ++n % 2 ? engine::Vec2(b.size, b.size * 0.5f) * 0.5f : engine::Vec2(b.size, b.size) * 0.35f;
    engine::Color c{b.color.r * tint.r, b.color.g * tint.g, b.color.b * tint.b, b.color.a * tint.a};
    AddQuad(ctx, b.centre - half, b.centre + half, {0, 0}, {1, 1}, c, nullptr);
  });
}

// A closed panel ends its burst; the effect never outlives the burst.
void ConfettiBurst::OnDisable() { Finish(); }
void ConfettiBurst::OnDestroy() { DropEffect(); }

// Can be reached from OnDisable while the object is already being destroyed, hence the check
// before asking for its destruction.
void ConfettiBurst::Finish() {
  DropEffect();
  if (!GetObject().IsDestroying())
    if (engine::Scene* scene = GetScene()) scene->Destroy(&GetObject());
}

// Clearing m_fx makes a repeated call do nothing, which matters because Finish and OnDestroy can
// both come here.
void ConfettiBurst::DropEffect() {
  if (m_fx)
    if (engine::Scene* scene = m_fx->GetScene()) scene->Destroy(&m_fx->GetObject());
  m_fx = nullptr;
}

}  // namespace proQuillo
