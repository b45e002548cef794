/*
 * Looks up and keeps the panel's main child on initialisation.
 */
#include "game/ui/panel_battle.h"

#include "game/ui/panel_widgets.h"

namespace proQuillo {

void PanelBattle::OnInit() { m_panel = FindTran(m_myTran.Get(), "Panel"); }

}  // namespace proQuillo
