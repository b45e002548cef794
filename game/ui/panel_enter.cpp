/*
 * Runs the lobby, where the player picks a level and leaves for the other panels. OnInit finds the
 * widgets and loads the stored level into m_nChosen; the arrows change only that copy and redraw
 * the label. The choice reaches the settings store and the level keeper when begin is pressed, and
 * begin is refused while the agreement flag is off. AddEvent and RemoveAtAll have to stay mirror
 * images of each other.
 */
#include "game/ui/panel_enter.h"

#include <algorithm>

#include "engine/core/settings_store.h"
#include "engine/locale/locale.h"
#include "game/data/data_manager.h"
#include "game/data/level_stars.h"
#include "game/data/player_keys.h"
#include "game/play/customs_handle.h"
#include "game/ui/panel_hub.h"
#include "game/ui/panel_main.h"
#include "game/ui/panel_rank.h"
#include "game/ui/panel_setting.h"
#include "game/ui/panel_store.h"
#include "game/ui/panel_widgets.h"
#include "game/ui/ui_manager.h"
#include "platform/host/tuvo_game.h"

namespace proQuillo {

namespace {
// Asks the player to tick the privacy policy and user agreement before starting.
constexpr const char* kAgreementFirst = "请先勾选同意隐私政策和用户协议，再开始游戏";
}  // namespace

using AndroidInvoke::TuvoGame;

void PanelEnter::OnInit() {
  m_panel = FindTran(m_myTran.Get(), "Panel");
  engine::Transform* panel = m_panel.Get();
  m_btnSet = FindWidget<engine::Button>(panel, "BtnSet");
  m_btnStore = FindWidget<engine::Button>(panel, "BtnStore");
  m_btnBegin = FindWidget<engine::Button>(panel, "BtnBegin");
  m_btnRank = FindWidget<engine::Button>(panel, "BtnRank");
  m_togAccess = FindWidget<engine::Toggle>(panel, "Toggle");
  // The notice is switched on and off as a whole, so its scene object is kept and not the
  // transform.
  if (engine::Ref<engine::Transform> notice = FindTran(panel, "Notice")) m_objNotice = &notice->GetObject();
  m_btnYS = FindWidget<engine::Button>(panel, "Toggle/BtnYS");
  m_btnXY = FindWidget<engine::Button>(panel, "Toggle/BtnXY");
  m_btnMore = FindWidget<engine::Button>(panel, "BtnMore");
  m_txtCoin = FindWidget<engine::Text>(panel, "Coin/TxtCoin");
  m_txtProgress = FindWidget<engine::Text>(panel, "Progress");
  m_btnPrev = FindWidget<engine::Button>(panel, "BtnPrev");
  m_btnNext = FindWidget<engine::Button>(panel, "BtnNext");
  // Levels are stored counting from 0; the label adds 1.
  m_nChosen = engine::SettingsStore::Get().GetInt(PlayerKeys::CurLevel);
  // Needs the label and both arrows, so it comes after their lookups.
  DrawChosenLevel();

  if (m_txtCoin) m_txtCoin->SetText(std::to_string(DataManager::Instance().GH.m_myMoney));
  // Set directly as well as through the toggle, so begin also works when the template has no
  // toggle.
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
  if (m_btnPrev) m_btnPrev->onClick.AddListener(engine::Handler<>(this, &PanelEnter::ClickPrev));
  if (m_btnNext) m_btnNext->onClick.AddListener(engine::Handler<>(this, &PanelEnter::ClickNext));
  if (m_btnRank) m_btnRank->onClick.AddListener(engine::Handler<>(this, &PanelEnter::ClickRankBtn));
  if (m_btnYS) m_btnYS->onClick.AddListener(engine::Handler<>(this, &PanelEnter::ClickYS));
  if (m_btnXY) m_btnXY->onClick.AddListener(engine::Handler<>(this, &PanelEnter::ClickXY));
  if (m_btnMore) m_btnMore->onClick.AddListener(engine::Handler<>(this, &PanelEnter::ClickMore));
  if (m_togAccess) m_togAccess->onValueChanged.AddListener(engine::Handler<bool>(this, &PanelEnter::OnAccessChange));
}

void PanelEnter::RemoveAtAll() {
  // The handler is built from the same object and method as in AddEvent, which is how the listener
  // to remove is identified. A listener added there needs its line here.
  if (m_btnSet) m_btnSet->onClick.RemoveListener(engine::Handler<>(this, &PanelEnter::ClickSetBtn));
  if (m_btnStore) m_btnStore->onClick.RemoveListener(engine::Handler<>(this, &PanelEnter::ClickStoreBtn));
  if (m_btnBegin) m_btnBegin->onClick.RemoveListener(engine::Handler<>(this, &PanelEnter::ClickBeginBtn));
  if (m_btnPrev) m_btnPrev->onClick.RemoveListener(engine::Handler<>(this, &PanelEnter::ClickPrev));
  if (m_btnNext) m_btnNext->onClick.RemoveListener(engine::Handler<>(this, &PanelEnter::ClickNext));
  if (m_btnRank) m_btnRank->onClick.RemoveListener(engine::Handler<>(this, &PanelEnter::ClickRankBtn));
  if (m_btnYS) m_btnYS->onClick.RemoveListener(engine::Handler<>(this, &PanelEnter::ClickYS));
  if (m_btnXY) m_btnXY->onClick.RemoveListener(engine::Handler<>(this, &PanelEnter::ClickXY));
  if (m_btnMore) m_btnMore->onClick.RemoveListener(engine::Handler<>(this, &PanelEnter::ClickMore));
  if (m_togAccess)
    m_togAccess->onValueChanged.RemoveListener(engine::Handler<bool>(this, &PanelEnter::OnAccessChange));
}

// Takes the larger of the two stored values because replaying an early level lowers CurLevel. With
// CurLevel 2 and MaxRoundCount 7 the result is 7, so the later levels stay selectable.
int PanelEnter::HighestReached() const {
  const int cur = engine::SettingsStore::Get().GetInt(PlayerKeys::CurLevel);
  return std::max(cur, engine::SettingsStore::Get().GetInt(PlayerKeys::MaxRoundCount));
}

void PanelEnter::DrawChosenLevel() {
  if (!m_txtProgress) return;
  std::string stars;
  const int best = LevelStars::Best(m_nChosen);
  // A best of 2 gives two filled stars and one hollow; 0 gives three hollow ones.
  for (int i = 0; i < 3; ++i) stars += i < best ? "★" : "☆";
  m_txtProgress->SetText(engine::Locale::Get().Format("第 {0} 关  {1}", {std::to_string(m_nChosen + 1), stars}));
  if (m_btnPrev) m_btnPrev->SetInteractable(m_nChosen > 0);
  // With 7 as the highest reached, the next arrow works up to index 6 and goes grey at 7, shown as
  // level 8.
  if (m_btnNext) m_btnNext->SetInteractable(m_nChosen < HighestReached());
}

void PanelEnter::ClickPrev() {
  if (m_nChosen > 0) --m_nChosen;
  DrawChosenLevel();
}

void PanelEnter::ClickNext() {
  // The bound is checked again here, so the index stays in range whatever state the button is in.
  if (m_nChosen < HighestReached()) ++m_nChosen;
  DrawChosenLevel();
}

void PanelEnter::ClickBeginBtn() {
  if (!m_bIsAccess) {
    // Say why nothing starts: the agreement is not ticked.
    SwitchShow(m_objNotice.Get(), true);
    TuvoGame::ShowToast(kAgreementFirst);
    return;
  }
  // Any level reached can be played again: begin starts the one chosen.
  if (CustomsHandle* ch = PanelHub::Get().CH(); ch && m_nChosen != ch->CurLevel) {
    engine::SettingsStore::Get().SetInt(PlayerKeys::CurLevel, m_nChosen);
    ch->CurLevel = m_nChosen;
  }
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
  // The lobby is not hidden here, unlike for the store; the settings open with it still in place.
  UIManager::Instance().ShowPanel<PanelSetting>(panelLevel::Normal);
}

void PanelEnter::ClickRankBtn() { UIManager::Instance().ShowPanel<PanelRank>(panelLevel::Normal); }

void PanelEnter::ClickYS() { TuvoGame::ShowPrivacyPolicy(); }
void PanelEnter::ClickXY() { TuvoGame::ShowUserAgreement(); }
void PanelEnter::ClickMore() { TuvoGame::JumpLeisureSubject(); }
void PanelEnter::OnAccessChange(bool isOn) {
  m_bIsAccess = isOn;
  // Ticking the box clears the notice. Unticking does not bring it up; that waits for a refused
  // begin.
  if (isOn) SwitchShow(m_objNotice.Get(), false);
}

}  // namespace proQuillo
