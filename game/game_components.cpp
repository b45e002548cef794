#include "game/game_components.h"

#include "game/frame/main_mono.h"
#include "game/frame/script_api.h"
#include "game/play/gameplay_components.h"
#include "game/ui/slider_ping_pong.h"
#include "game/ui/ui_components.h"
#include "network/net_mono.h"

namespace proQuillo {

void RegisterGameComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterMainMono();
  RegisterScriptApi();
  RegisterGameplayComponents();
  RegisterUiPanelComponents();
  RegisterPanelComponents();
  Network::RegisterNetworkComponents();
}

}  // namespace proQuillo
