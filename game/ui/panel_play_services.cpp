/*
 * Turns panel requests that gameplay makes by name or star level into calls on the one UIManager.
 */
#include "game/ui/panel_play_services.h"

#include "engine/core/log.h"
#include "game/ui/panel_guidance.h"
#include "game/ui/panel_main.h"
#include "game/ui/ui_manager.h"

namespace proQuillo {

void PanelPlayServices::UIGetStarLevel(int level) { UIManager::Instance().GetStarLevel(level); }

void PanelPlayServices::ShowPanelTips(const std::string& name) {
  UIManager& ui = UIManager::Instance();
  // The short name and UIManager's own name for the class both match, so either form opens the
  // overlay.
  if (name == "PanelGuidance" || name == UIManager::PanelName<PanelGuidance>()) {
    ui.ShowPanel<PanelGuidance>(panelLevel::Tips);
  } else if (name == "PanelGuidance1" || name == UIManager::PanelName<PanelGuidance1>()) {
    ui.ShowPanel<PanelGuidance1>(panelLevel::Tips);
  } else {
    engine::Log::Error("PanelPlayServices ShowPanelTips: no tips panel " + name);
  }
}

void PanelPlayServices::HidePanel(const std::string& name) {
  // A name that contains a dot is taken as already qualified.
  UIManager::Instance().HidePanel(name.find('.') == std::string::npos ? "proQuillo." + name : name);
}

}  // namespace proQuillo
