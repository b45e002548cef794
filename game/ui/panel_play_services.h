#pragma once
// The gameplay seam with its panel calls answered by the panels: the star relay to the
// in-level panel, and the guidance overlays shown on the Tips layer or hidden by class name
// ("PanelGuidance1"). Everything else is the tools facade's.
#include <string>

#include "game/play/tools_play_services.h"

namespace proQuillo {

class PanelPlayServices : public ToolsPlayServices {
 public:
  void UIGetStarLevel(int level) override;
  // The guidance overlays are the only panels gameplay shows; another name is logged.
  void ShowPanelTips(const std::string& name) override;
  // A short name ("PanelGuidance1") or a full one ("proQuillo.PanelGuidance1").
  void HidePanel(const std::string& name) override;
};

}  // namespace proQuillo
