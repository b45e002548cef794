#pragma once
// PanelBattle: finds its "Panel" child and does nothing else; no game code shows it.
#include "game/ui/base_panel.h"

namespace proQuillo {

class PanelBattle : public BasePanel {
 public:
  PanelBattle() { ABpath("Panel/PanelBattle"); }

  engine::Ref<engine::Transform> m_panel;

 protected:
  void OnInit() override;
};

}  // namespace proQuillo
