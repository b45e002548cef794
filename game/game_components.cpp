/*
 * Runs the modules' own register functions in one place, so that a single call makes their
 * component types known.
 */
#include "game/game_components.h"

#include "game/frame/main_mono.h"
#include "game/frame/script_api.h"
#include "game/play/gameplay_components.h"
#include "game/ui/slider_ping_pong.h"
#include "game/ui/ui_components.h"
#include "game/play/effect_handle.h"
#include "hotfix/hotfix_create_mono.h"
#include "hotfix/main_lua_enter.h"
#include "network/net_mono.h"

namespace proQuillo {

void RegisterGameComponents() {
  // The flag is set before the first register function runs, so a repeated call, even one made
  // from inside them, does nothing.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterMainMono();
  RegisterScriptApi();
  RegisterGameplayComponents();
  RegisterUiPanelComponents();
  RegisterPanelComponents();
  Network::RegisterNetworkComponents();
  Hotfix::RegisterHotfixComponents();
  Hotfix::RegisterMainLuaEnter();  // the Lua host sits in the main scene beside MainMono
}

}  // namespace proQuillo
