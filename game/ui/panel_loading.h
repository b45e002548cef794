#pragma once
// PanelLoading, the start-up screen: a progress bar and a percentage fill over 2 s of scaled
// time, then the lobby opens.
//
// Template "Panel/PanelLoading", below "Panel": the slider "SliderLoaing" (range 0..1) and
// the label "TxtLoad/Text".
#include <string>

#include "engine/ui/ui.h"
#include "game/ui/base_panel.h"

namespace proQuillo {

class PanelLoading : public BasePanel {
 public:
  PanelLoading() { ABpath("Panel/PanelLoading"); }

  void RemoveAtAll() override;
  // Frame handler: counts the loading time, then opens the lobby.
  void Update();

  float m_floLoadTime = 2;   // duration of the loading screen, seconds
  float m_floCurTime = 0;    // time elapsed
  engine::Ref<engine::Transform> m_panel;
  engine::Ref<engine::Slider> m_sliLoad;
  engine::Ref<engine::Text> m_txtLoad;
  std::string m_str = "%";   // suffix of the percentage
  float m_curValue = 0;      // elapsed time x 50

 protected:
  void OnInit() override;
};

}  // namespace proQuillo
