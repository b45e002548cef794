#pragma once
// ConfettiBurst: the three-star confetti ("Effect/caidai") thrown over a panel widget. Panels
// are drawn over the 3D scene, so the effect's own particles would be hidden under an opaque
// panel: here they are simulated as the effect template says and drawn on the panel canvas,
// as paper bits around the widget's centre, above everything the panel drew before them.
// The burst removes itself (and its effect) once the last bit has fallen.
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/render/particles.h"
#include "engine/ui/ui.h"

namespace proQuillo {

class ConfettiBurst : public engine::Graphic {
 public:
  static constexpr const char* kEffect = "Effect/caidai";
  static constexpr float kUnitsPerMetre = 70;  // canvas units per unit of the effect
  static constexpr float kSizeGrowth = 2.5f;   // paper bits a little larger than in the sky

  // Starts a burst over widget, drawn as the last child of layer; null when the effect is
  // missing.
  static ConfettiBurst* Over(engine::Transform& widget, engine::Transform& layer);
  // Where each bit is now, in the layer's canvas units, with its size and colour.
  struct Bit {
    engine::Vec2 centre;
    float size;
    engine::Color color;
  };
  template <class F>
  void ForEachBit(F&& f) const;
  bool Alive() const { return m_fx && m_fx->IsAlive(); }

  void Build(const engine::UiDrawContext& ctx) override;

 protected:
  void OnFrame() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Finish();
  void DropEffect();
  engine::Ref<engine::Transform> m_target;    // the widget celebrated
  engine::Ref<engine::ParticleEffect> m_fx;  // the effect, switched off for the 3D renderer
  engine::Vec3 m_origin;                      // where the effect emits, in the 3D scene
};

template <class F>
void ConfettiBurst::ForEachBit(F&& f) const {
  if (!m_fx || !m_target) return;
  engine::Vec2 centre = GetTransform().InverseTransformPoint(m_target->GetPosition()).xy();
  for (const engine::Particle& p : m_fx->Particles()) {
    engine::Vec3 off = (p.position - m_origin) * kUnitsPerMetre;
    f(Bit{centre + engine::Vec2(off.x, off.y), m_fx->SizeOf(p) * kUnitsPerMetre * kSizeGrowth, m_fx->ColorOf(p)});
  }
}

}  // namespace proQuillo
