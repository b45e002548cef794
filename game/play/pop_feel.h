#pragma once
// Pop feel: what a player sees when the saw pops a balloon, on top of the pop effect. None of
// it touches the count, the physics or any timer: the balloon itself is hidden at once as
// before, and these are pictures only.
//   PopSquash: a stand-in of the popped balloon's body that squashes flat and swells as it
//   bursts (0.12 s). Stand-ins are kept under the effect group and reused, their renderer
//   off while idle.
//   SawPictureHold: the hit pause. The blade's picture holds where it was for a few frames and
//   then catches up with the saw, which flies on undisturbed. A real pause of the flight would
//   need every schedule (long presses, the level checker, the autoplay, the level end) to run
//   on the same scaled clock; this holds the picture only.
#include <memory>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/mesh_renderer.h"

namespace proQuillo {

class PopSquash : public engine::Component {
 public:
  static constexpr float kSeconds = 0.12f;
  static constexpr float kSquash = 0.3f;  // widens and flattens by this share at the squash
  static constexpr float kBurst = 1.5f;   // grows to this before it vanishes

  // Shows a squash of body (the balloon's renderer, already hidden) under the effect group.
  static void Show(engine::MeshRenderer& body, engine::Transform* effects);
  // The scale factor at fraction t of the squash: flattened first, then swelling evenly.
  static engine::Vec3 ScaleAt(float t);
  // Squashing now; an idle stand-in draws nothing and waits for the next pop.
  bool Playing() const { return m_floElapsed < kSeconds; }

 protected:
  void OnFrame() override;

 private:
  engine::Vec3 m_vecScale;
  float m_floElapsed = kSeconds;
  engine::Ref<engine::MeshRenderer> m_renderer;
};

class SawPictureHold : public engine::Component {
 public:
  static constexpr float kHoldSeconds = 0.06f;     // the picture stands still (real time)
  static constexpr float kCatchUpSeconds = 0.06f;  // then slides back onto the saw

  // Holds the picture of the saw's blade (its child "Juzi"); a hold already running goes on
  // as it is.
  static void HoldBlade(engine::Transform& saw);
  bool Holding() const { return m_floLeft > 0; }

 protected:
  void OnLateFrame() override;

 private:
  void Hold();
  engine::Vec3 m_vecHeldAt;
  engine::Quat m_quaHeldTurn;
  engine::Vec3 m_vecRestLocal;
  float m_floLeft = 0;  // seconds of hold and catch-up left
};

}  // namespace proQuillo
