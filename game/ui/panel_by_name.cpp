/*
 * Maps each panel's class name to a function that opens it, so a name given as text can reach the
 * manager's templated calls. ShowPanelByName runs the entry found, and PanelNames lists the same
 * table, so the two cannot disagree.
 */
#include "game/ui/panel_by_name.h"

#include <functional>
#include <map>

#include "game/ui/panel_battle.h"
#include "game/ui/panel_enter.h"
#include "game/ui/panel_faild.h"
#include "game/ui/panel_guidance.h"
#include "game/ui/panel_hub.h"
#include "game/ui/panel_loading.h"
#include "game/ui/panel_main.h"
#include "game/ui/panel_rank.h"
#include "game/ui/panel_setting.h"
#include "game/ui/panel_store.h"
#include "game/ui/panel_success.h"
#include "game/ui/ui_manager.h"

namespace proQuillo {
namespace {

// Panels of level Normal take the lobby's place, as the lobby's own buttons do.
template <class T>
void Show(panelLevel level) {
  // Tips panels are overlays, so the lobby stays open beneath them.
  if (level == panelLevel::Normal) UIManager::Instance().HidePanel<PanelEnter>();
  UIManager::Instance().ShowPanel<T>(level);
}

const std::map<std::string, std::function<void()>>& Table() {
  // PanelEnter and PanelRank skip Show: the first is the lobby itself, the second opens above it.
  // A new panel needs an entry here to be found.
  static const std::map<std::string, std::function<void()>> table = {
      {"PanelBattle", [] { Show<PanelBattle>(panelLevel::Normal); }},
      {"PanelEnter", [] { UIManager::Instance().ShowPanel<PanelEnter>(panelLevel::Normal); }},
      {"PanelFaild", [] { Show<PanelFaild>(panelLevel::Normal); }},
      {"PanelGuidance", [] { Show<PanelGuidance>(panelLevel::Tips); }},
      {"PanelGuidance1", [] { Show<PanelGuidance1>(panelLevel::Tips); }},
      {"PanelLoading", [] { Show<PanelLoading>(panelLevel::Normal); }},
      {"PanelMain",
       [] {
         // Same order as the lobby's begin button: lobby hidden, in-level panel shown, level
         // built.
         Show<PanelMain>(panelLevel::Normal);
         PanelHub::Get().SetLecvel();
       }},
      {"PanelRank", [] { UIManager::Instance().ShowPanel<PanelRank>(panelLevel::Normal); }},
      {"PanelSetting", [] { Show<PanelSetting>(panelLevel::Normal); }},
      {"PanelStore", [] { Show<PanelStore>(panelLevel::Normal); }},
      {"PanelSuccess", [] { Show<PanelSuccess>(panelLevel::Normal); }},
  };
  return table;
}

}  // namespace

bool ShowPanelByName(const std::string& name) {
  auto it = Table().find(name);
  if (it == Table().end()) return false;
  it->second();
  return true;
}

std::vector<std::string> PanelNames() {
  std::vector<std::string> names;
  // The map is ordered, so the names come out sorted.
  for (auto& [name, show] : Table()) names.push_back(name);
  return names;
}

}  // namespace proQuillo
