#include "game/ui/panel_enter.h"

#include "game/data/data_manager.h"
#include "game/ui/panel_hub.h"
#include "game/ui/panel_main.h"
#include "game/ui/panel_rank.h"
#include "game/ui/panel_setting.h"
#include "game/ui/panel_store.h"
#include "game/ui/panel_widgets.h"
#include "game/ui/ui_manager.h"
#include "platform/host/tuvo_game.h"

namespace proQuillo {

using AndroidInvoke::TuvoGame;

void PanelEnter::OnInit() {
  m_panel = FindTran(m_myTran.Get(), "Panel");
  engine::Transform* panel = m_panel.Get();
  m_btnSet = FindWidget<engine::Button>(panel, "BtnSet");
  m_btnStore = FindWidget<engine::Button>(panel, "BtnStore");
  m_btnBegin = FindWidget<engine::Button>(panel, "BtnBegin");
  m_btnRank = FindWidget<engine::Button>(panel, "BtnRank");
  m_togAccess = FindWidget<engine::Toggle>(panel, "Toggle");
  m_btnYS = FindWidget<engine::Button>(panel, "Toggle/BtnYS");
  m_btnXY = FindWidget<engine::Button>(panel, "Toggle/BtnXY");
  m_btnMore = FindWidget<engine::Button>(panel, "BtnMore");
  m_txtCoin = FindWidget<engine::Text>(panel, "Coin/TxtCoin");

  if (m_txtCoin) m_txtCoin->SetText(std::to_string(DataManager::Instance().GH.m_myMoney));
  m_bIsAccess = true;
  if (m_togAccess) m_togAccess->SetIsOn(true);
  BannerCheck();
  if (TuvoGame::GetPlatformName() == "oppoAd" && m_btnMore && !m_btnMore->GetObject().ActiveSelf())
    m_btnMore->GetObject().SetActive(true);
}

void PanelEnter::AddEvent() {
  if (m_btnSet) m_btnSet->onClick.AddListener(engine::Handler<>(this, &PanelEnter::ClickSetBtn));
  if (m_btnStore) m_btnStore->onClick.AddListener(engine::Handler<>(this, &PanelEnter::ClickStoreBtn));
  if (m_btnBegin) m_btnBegin->onClick.AddListener(engine::Handler<>(this, &PanelEnter::ClickBeginBtn));
  if (m_btnRank) m_btnRank->onClick.AddListener(engine::Handler<>(this, &PanelEnter::ClickRankBtn));
  if (m_btnYS) m_btnYS->onClick.AddListener(engine::Handler<>(this, &PanelEnter::ClickYS));
  if (m_btnXY) m_btnXY->onClick.AddListener(engine::Handler<>(this, &PanelEnter::ClickXY));
  if (m_btnMore) m_btnMore->onClick.AddListener(engine::Handler<>(this, &PanelEnter::ClickMore));
  if (m_togAccess) m_togAccess->onValueChanged.AddListener(engine::Handler<bool>(this, &PanelEnter::OnAccessChange));
}

void PanelEnter::RemoveAtAll() {
  if (m_btnSet) m_btnSet->onClick.RemoveListener(engine::Handler<>(this, &PanelEnter::ClickSetBtn));
  if (m_btnStore) m_btnStore->onClick.RemoveListener(engine::Handler<>(this, &PanelEnter::ClickStoreBtn));
  if (m_btnBegin) m_btnBegin->onClick.RemoveListener(engine::Handler<>(this, &PanelEnter::ClickBeginBtn));
  if (m_btnRank) m_btnRank->onClick.RemoveListener(engine::Handler<>(this, &PanelEnter::ClickRankBtn));
  if (m_btnYS) m_btnYS->onClick.RemoveListener(engine::Handler<>(this, &PanelEnter::ClickYS));
  if (m_btnXY) m_btnXY->onClick.RemoveListener(engine::Handler<>(this, &PanelEnter::ClickXY));
  if (m_btnMore) m_btnMore->onClick.RemoveListener(engine::Handler<>(this, &PanelEnter::ClickMore));
  if (m_togAccess)
    m_togAccess->onValueChanged.RemoveListener(engine::Handler<bool>(this, &PanelEnter::OnAccessChange));
}

void PanelEnter::ClickBeginBtn() {
  if (!m_bIsAccess) return;
  UIManager& ui = UIManager::Instance();
  ui.HidePanel<PanelEnter>();
  ui.ShowPanel<PanelMain>(panelLevel::Normal);
  PanelHub::Get().SetLecvel();
}

void PanelEnter::ClickStoreBtn() {
  UIManager& ui = UIManager::Instance();
  ui.HidePanel<PanelEnter>();
  TuvoGame::OpenAdInters();
  ui.ShowPanel<PanelStore>(panelLevel::Normal);
}

void PanelEnter::ClickSetBtn() {
  TuvoGame::OpenAdInters();
  UIManager::Instance().ShowPanel<PanelSetting>(panelLevel::Normal);
}

void PanelEnter::ClickRankBtn() { UIManager::Instance().ShowPanel<PanelRank>(panelLevel::Normal); }

void PanelEnter::ClickYS() { TuvoGame::ShowPrivacyPolicy(); }
void PanelEnter::ClickXY() { TuvoGame::ShowUserAgreement(); }
void PanelEnter::ClickMore() { TuvoGame::JumpLeisureSubject(); }
void PanelEnter::OnAccessChange(bool isOn) { m_bIsAccess = isOn; }

}  // namespace proQuillo
