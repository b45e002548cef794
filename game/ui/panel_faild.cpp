/*
 * Presents a failed level and offers a replay. Opening the panel does the end-of-level work in
 * OnInit: sound, event and advertisement. ClickAgain closes the panel, restarts the level and then
 * takes the advertisement down.
 */
#include "game/ui/panel_faild.h"

#include "game/data/data_manager.h"
#include "game/data/game_events.h"
#include "game/play/tools_manager.h"
#include "game/ui/panel_guidance.h"
#include "game/ui/panel_hub.h"
#include "game/ui/panel_widgets.h"
#include "game/ui/ui_manager.h"
#include "platform/host/tuvo_game.h"

namespace proQuillo {

using AndroidInvoke::TuvoGame;

void PanelFaild::OnInit() {
  m_panel = FindTran(m_myTran.Get(), "Panel");
  m_btnAgain = FindWidget<engine::Button>(m_panel.Get(), "BtnAgain");
  if (DataManager::Instance().GetTogSound()) ToolsManager::Instance().PlayAudio(5, false, 1);
  // The third level's second hint may still be open when the level ends.
  UIManager::Instance().HidePanel<PanelGuidance1>();
  // Reports the level as lost, with zero stars.
  GameEvents::Instance().LevelEnded(false, 0);
  m_adBox = FindTran(m_myTran.Get(), "ADPage");
  // The box has to be worked out first, as its four values place the advertisement.
  m_box = CalculationAdBox(m_adBox.Get());
  TuvoGame::OpenAdExpress(m_box.percentTop, m_box.percentLeft, m_box.percentWidth, m_box.percentHeight, nullptr);
  BannerCheck();
}

void PanelFaild::AddEvent() {
  if (m_btnAgain) m_btnAgain->onClick.AddListener(engine::Handler<>(this, &PanelFaild::ClickAgain));
}

void PanelFaild::RemoveAtAll() {
  if (m_btnAgain) m_btnAgain->onClick.RemoveListener(engine::Handler<>(this, &PanelFaild::ClickAgain));
}

void PanelFaild::ClickAgain() {
  UIManager::Instance().HidePanel<PanelFaild>();
  PanelHub::Get().RefreshCurLevel();
  TuvoGame::ClostExpressAd();
  TuvoGame::OpenAdInters();
  BannerCheck();
}

}  // namespace proQuillo
