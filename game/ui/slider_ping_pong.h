#pragma once
// SliderPingPong: moves the slider on its object from one end of its range to the other and
// back, without end, so that the player has to time a press. The success panel's payout
// slider carries one in its template ("proQuillo.SliderPingPong").
#include "engine/core/component.h"

namespace proQuillo {

class SliderPingPong : public engine::Component {
 public:
  float m_floSpeed = 0.8f;  // share of the range crossed per second of scaled time
  bool m_bForward = true;   // moving towards the maximum

 protected:
  void OnFrame() override;
};

// Registers the panel templates' own components: "proQuillo.SliderPingPong".
void RegisterPanelComponents();

}  // namespace proQuillo
