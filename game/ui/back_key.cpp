/*
 * Polls the back button on each hub update and passes a press to the first open panel in a fixed
 * order, so one press closes at most one screen.
 */
#include "game/ui/back_key.h"

#include "engine/input/input.h"
#include "game/data/frame_hooks.h"
#include "game/ui/panel_enter.h"
#include "game/ui/panel_main.h"
#include "game/ui/panel_rank.h"
#include "game/ui/panel_setting.h"
#include "game/ui/panel_store.h"
#include "game/ui/ui_manager.h"

namespace proQuillo {
namespace {

struct BackKeyListener {
  void Tick() {
    if (engine::Input::BackPressed()) PressBack();
  }
};

// The static object outlives any registration that points at it, and its unchanging address makes
// every registration name the same target.
BackKeyListener& Listener() {
  static BackKeyListener listener;
  return listener;
}

}  // namespace

void RegisterBackKey() { FrameHooks::Get().RegisterUpdate(engine::Handler<>(&Listener(), &BackKeyListener::Tick)); }

bool PressBack() {
  UIManager& ui = UIManager::Instance();
  if (auto setting = ui.GetPanel<PanelSetting>()) {
    setting->ClickCloseBtn();
    return true;
  }
  if (auto rank = ui.GetPanel<PanelRank>()) {
    rank->ClickCloseBtn();
    return true;
  }
  if (auto store = ui.GetPanel<PanelStore>()) {
    store->ClickReturn();
    return true;
  }
  // While PanelEnter is open the level does not take the press, and the function returns false.
  if (auto level = ui.GetPanel<PanelMain>(); level && !ui.GetPanel<PanelEnter>()) {
    level->ClickBtnReturn();
    return true;
  }
  return false;
}

}  // namespace proQuillo
