#pragma once
// PanelFaild, the result of a level that ended without a star: one button replays the same
// level on the built map.
//
// Template "Panel/PanelFaild": "ADPage", and "Panel/BtnAgain".
#include "engine/ui/ui.h"
#include "game/ui/ad_box.h"
#include "game/ui/base_panel.h"

namespace proQuillo {

class PanelFaild : public BasePanel {
 public:
  PanelFaild() { ABpath("Panel/PanelFaild"); }

  void RemoveAtAll() override;
  void ClickAgain();

  engine::Ref<engine::Transform> m_panel;
  engine::Ref<engine::Button> m_btnAgain;
  engine::Ref<engine::Transform> m_adBox;
  AdBox m_box;  // the advertisement box in thousandths of the screen

 protected:
  void OnInit() override;
  void AddEvent() override;
};

}  // namespace proQuillo
