/*
 * Forwards the level flow's requests to the panel manager, fixing the panel class and canvas layer
 * at each call. Which panels are open is looked up in the manager and not tracked here.
 */
#include "game/ui/level_panels.h"

#include "game/play/play_services.h"
#include "game/ui/back_key.h"
#include "game/ui/panel_faild.h"
#include "game/ui/panel_guidance.h"
#include "game/ui/panel_loading.h"
#include "game/ui/panel_main.h"
#include "game/ui/panel_play_services.h"
#include "game/ui/panel_success.h"
#include "game/ui/slider_ping_pong.h"
#include "game/ui/ui_manager.h"

namespace proQuillo {

void InstallPanelServices() {
  // Static because PlayServices receives its address, so the object has to outlive this call.
  static PanelPlayServices services;
  RegisterPanelComponents();
  PlayServices::Install(&services);
  RegisterBackKey();
}

void ShowLoadingPanel() { UIManager::Instance().ShowPanel<PanelLoading>(panelLevel::Normal); }
void ShowGuidance() { UIManager::Instance().ShowPanel<PanelGuidance>(panelLevel::Tips); }

void HideGuidances() {
  UIManager::Instance().HidePanel<PanelGuidance>();
  UIManager::Instance().HidePanel<PanelGuidance1>();
}

void HideGuidanceIfOpen() {
  // Looks the panel up first, so a drag with no overlay open asks for no hide. PanelGuidance1
  // stays as it is.
  if (UIManager::Instance().GetPanel<PanelGuidance>()) UIManager::Instance().HidePanel<PanelGuidance>();
}

void ShowSuccessPanel() { UIManager::Instance().ShowPanel<PanelSuccess>(panelLevel::Normal); }
void ShowFaildPanel() { UIManager::Instance().ShowPanel<PanelFaild>(panelLevel::Normal); }
void RelayStarLevel(int level) { UIManager::Instance().GetStarLevel(level); }
void RefreshPaneMain() { UIManager::Instance().RefreshPaneMain(); }

}  // namespace proQuillo
