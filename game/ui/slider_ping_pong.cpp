/*
 * Moves the slider by speed times elapsed time each frame and turns it at both ends; the
 * registration exposes speed and direction so that templates can set them.
 */
#include "game/ui/slider_ping_pong.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/widgets.h"

namespace proQuillo {

void SliderPingPong::OnFrame() {
  engine::Slider* slider = GetObject().GetComponent<engine::Slider>();
  if (!slider) return;
  float v = slider->GetNormalizedValue() + (m_bForward ? 1.0f : -1.0f) * m_floSpeed * engine::Time::DeltaTime();
  // Turn at the ends, reflecting what went past so the speed stays even.
  if (v >= 1) {
    // From 0.95 a step of 0.08 reaches 1.03, which becomes 0.97 on the way back.
    v = 2 - v;
    m_bForward = false;
  } else if (v <= 0) {
    v = -v;
    m_bForward = true;
  }
  slider->SetNormalizedValue(v);
}

void RegisterPanelComponents() {
  engine::ComponentRegistry::Global()
      .Register<SliderPingPong>("proQuillo.SliderPingPong")
      .Field("m_floSpeed", &SliderPingPong::m_floSpeed)
      .Field("m_bForward", &SliderPingPong::m_bForward);
}

}  // namespace proQuillo
