/*
 * Runs the screen over a level in play: OnInit finds the widgets, OnShow resets them, and
 * afterwards the screen follows events. Star levels arrive through UpdateStarLevle, coin changes
 * through OnMoneyChange, and the balloon count is polled by a frame hook. The level itself lives
 * behind PanelHub, so the buttons tidy the stars here and leave building and stopping to the hub.
 * Delayed calls are shared through ToolsManager, and a button that leaves the level drops them so
 * that they do not fire over the next screen.
 */
#include "game/ui/panel_main.h"

#include "engine/tween/tween.h"
#include "game/data/data_manager.h"
#include "game/data/frame_hooks.h"
#include "game/play/balloon.h"
#include "game/play/balloon_handler.h"
#include "game/play/balloons_one_level.h"
#include "game/play/customs_handle.h"
#include "game/play/tools_manager.h"
#include "game/ui/panel_enter.h"
#include "game/ui/panel_guidance.h"
#include "game/ui/panel_hub.h"
#include "game/ui/panel_setting.h"
#include "game/ui/panel_success.h"
#include "game/ui/panel_widgets.h"
#include "game/ui/ui_manager.h"
#include "platform/host/tuvo_game.h"

namespace proQuillo {

using AndroidInvoke::TuvoGame;

namespace {
// The index counts from 0 and falls back to 0 when the hub has no CH, so the labels, which add 1,
// then read "1".
int CurLevel() {
  PanelHub& hub = PanelHub::Get();
  return hub.CH() ? hub.CH()->CurLevel : 0;
}
}  // namespace

void PanelMain::OnInit() {
  m_panel = FindTran(m_myTran.Get(), "Panel");
  m_tranHead = FindTran(m_panel.Get(), "Head");
  m_tranStars = FindTran(m_panel.Get(), "Stars");
  m_btnSet = FindWidget<engine::Button>(m_tranHead.Get(), "BtnSet");
  m_btnRefresh = FindWidget<engine::Button>(m_tranHead.Get(), "BtnRefresh");
  m_btnReturn = FindWidget<engine::Button>(m_tranHead.Get(), "BtnReturn");
  m_btnSkip = FindWidget<engine::Button>(m_tranHead.Get(), "BtnSkip");
  m_btnNextGo = FindWidget<engine::Button>(m_panel.Get(), "BtnGo");
  m_txtCoin = FindWidget<engine::Text>(m_tranHead.Get(), "Coin/TxtCoin");
  m_txtLevel = FindWidget<engine::Text>(m_tranHead.Get(), "Level/TxtLevel");
  m_txtCount = FindWidget<engine::Text>(m_tranHead.Get(), "Balloons/TxtCount");
  // Template names count from 1 and the arrays from 0: i = 0 finds "Star1_1" for the grey star and
  // "Star1_2" for the gold one. A missing node leaves a null entry.
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    engine::Transform* grey = m_tranStars ? m_tranStars->Find("Star" + n + "_1") : nullptr;
    m_arrGrayStar[i] = grey ? &grey->GetObject() : nullptr;
    m_arrGold[i] = FindTran(m_tranStars.Get(), "Star" + n + "_2");
    m_arrImg[i] = m_arrGold[i] ? m_arrGold[i]->GetObject().GetComponent<engine::Image>() : nullptr;
  }
}

void PanelMain::OnShow() {
  SetDefault(-1);
  ShowNextGo(false);
  UpdateCount();
  if (m_txtLevel) m_txtLevel->SetText(std::to_string(CurLevel() + 1));
  m_coins.Show(m_txtCoin.Get(), DataManager::Instance().GH.m_myMoney);
  PanelHub::Get().BInPanelMain(true);
  BannerCheck();
}

void PanelMain::AddEvent() {
  if (m_btnSet) m_btnSet->onClick.AddListener(engine::Handler<>(this, &PanelMain::ClickBtnSet));
  if (m_btnRefresh) m_btnRefresh->onClick.AddListener(engine::Handler<>(this, &PanelMain::ClickBtnRefresh));
  if (m_btnReturn) m_btnReturn->onClick.AddListener(engine::Handler<>(this, &PanelMain::ClickBtnReturn));
  if (m_btnNextGo) m_btnNextGo->onClick.AddListener(engine::Handler<>(this, &PanelMain::ClickNextLevel));
  if (m_btnSkip) m_btnSkip->onClick.AddListener(engine::Handler<>(this, &PanelMain::ClickSkip));
  DataManager::Instance().RegisterMoneyChange(
      DataManager::MyMoneyChange(this, &PanelMain::OnMoneyChange));
  FrameHooks::Get().RegisterUpdate(FrameHooks::Tick(this, &PanelMain::UpdateCount));
}

// Runs as a frame hook, so the label is rewritten only when a number changed. The shown numbers
// start at -1, which makes the first pass write even "0/0". Null entries count on neither side:
// five entries with one null and two inactive balloons give "2/4".
void PanelMain::UpdateCount() {
  BalloonHandler* bh = PanelHub::Get().BH();
  const BalloonsOneLevel* group = bh ? bh->m_balloons.get() : nullptr;
  int popped = 0, total = 0;
  if (group && group->m_lisBall)
    for (const auto& b : *group->m_lisBall) {
      if (!b) continue;
      ++total;
      popped += b->GetBSelfActive() ? 0 : 1;
    }
  if (!m_txtCount || (popped == m_nShownPopped && total == m_nShownTotal)) return;
  m_nShownPopped = popped;
  m_nShownTotal = total;
  m_txtCount->SetText(std::to_string(popped) + "/" + std::to_string(total));
}

void PanelMain::RemoveAtAll() {
  // Each handler is built anew for its removal, so object and method must match the pair given in
  // AddEvent. A frame hook left behind would call into the panel after its teardown.
  FrameHooks::Get().UnregisterUpdate(FrameHooks::Tick(this, &PanelMain::UpdateCount));
  if (m_btnSet) m_btnSet->onClick.RemoveListener(engine::Handler<>(this, &PanelMain::ClickBtnSet));
  if (m_btnRefresh) m_btnRefresh->onClick.RemoveListener(engine::Handler<>(this, &PanelMain::ClickBtnRefresh));
  if (m_btnReturn) m_btnReturn->onClick.RemoveListener(engine::Handler<>(this, &PanelMain::ClickBtnReturn));
  if (m_btnNextGo) m_btnNextGo->onClick.RemoveListener(engine::Handler<>(this, &PanelMain::ClickNextLevel));
  if (m_btnSkip) m_btnSkip->onClick.RemoveListener(engine::Handler<>(this, &PanelMain::ClickSkip));
  DataManager::Instance().UnregisterMoneyChange(
      DataManager::MyMoneyChange(this, &PanelMain::OnMoneyChange));
}

// Level 0 restores just the greys and leaves the gold images as they are; -1 also turns the golds
// transparent.
void PanelMain::SetDefault(int starLevel) {
  if (starLevel == -1) {
    for (auto& grey : m_arrGrayStar) SwitchShow(grey.Get(), true);
    for (auto& img : m_arrImg)
      if (img) img->color = m_colWhiteT;
  } else if (starLevel == 0) {
    for (auto& grey : m_arrGrayStar) SwitchShow(grey.Get(), true);
  }
}

// index must be 0 to 2, since it goes straight into the arrays. Index 1 plays sound 7, shows a
// banner of two stars and lights the second gold star, which then shrinks from scale 2 to 1.
void PanelMain::ShowStar(int index) {
  ToolsManager::Instance().PlayAudio(index + 6, false, 1);
  ShowStarBanner(index + 1);
  if (m_arrImg[index]) m_arrImg[index]->color = m_colWhite;
  if (engine::Transform* gold = m_arrGold[index].Get()) {
    gold->SetLocalScale(m_vecScale);
    engine::Tweens::Scale(*gold, m_vecNormal, 0.8f);
  }
}

void PanelMain::ShowStarBanner(int stars) {
  // The banner comes from the "Star" archive, which content updates replace.
  std::string text;
  for (int i = 0; i < stars; ++i) text += "★";
  ToolsManager::Instance().ShowTextEffect("Effect/Star", {0, 0, 0}, {0, 0, 0}, 0, nullptr, text, [](engine::SceneObject* banner) {
    engine::Ref<engine::SceneObject> shown(banner);
    // The time starts when the effect is handed over, not when it is asked for. The banner may be
    // gone by the end of it, so the reference is tested first.
    ToolsManager::Instance().DelayCall(kStarBannerSeconds, [shown] {
      if (shown) shown->GetScene()->Destroy(shown.Get());
    });
  });
}

void PanelMain::ShowNextGo(bool show) {
  SwitchShow(m_btnNextGo ? &m_btnNextGo->GetObject() : nullptr, show);
}

// Each level lights one star, so levels are expected in order: 2 lights the second star and relies
// on 1 having lit the first. Level 0 and unknown values change nothing.
void PanelMain::UpdateStarLevle(int starLevel) {
  switch (starLevel) {
    case 1:
      SetDefault(0);
      ShowStar(0);
      ShowNextGo(true);
      ToolsManager::Instance().PlayAudio(6, false, 1);
      break;
    case 2:
      ShowStar(1);
      ShowNextGo(true);
      ToolsManager::Instance().PlayAudio(7, false, 1);
      break;
    case 3:
      ShowStar(2);
      ThreeStarEnding();
      break;
    case -1:
      ResetDefault();
      break;
    default:
      break;
  }
}

void PanelMain::ThreeStarEnding() {
  // Hidden because this button opens the same success panel that the delayed call opens two
  // seconds later.
  ShowNextGo(false);
  ToolsManager& tools = ToolsManager::Instance();
  tools.PlayAudio(9, false, 1);
  for (engine::Vec3 pos : {m_vecPos1, m_vecPos2, m_vecPos3}) tools.ShowEffect(m_strEffect, pos, engine::Vec3{}, 0);
  // The call does not hold this panel: a return to the lobby drops it with every other one.
  tools.DelayCall(2, [] {
    TuvoGame::OpenAdInters();
    UIManager::Instance().ShowPanel<PanelSuccess>(panelLevel::Normal);
  });
}

void PanelMain::ResetDefault() {
  SetDefault(-1);
  if (m_btnNextGo) ShowNextGo(false);
}

void PanelMain::UpdateInfo() {
  m_coins.CountTo(DataManager::Instance().GH.m_myMoney);
  if (m_txtLevel) m_txtLevel->SetText(std::to_string(CurLevel() + 1));
}

void PanelMain::OnMoneyChange(const std::string&) { m_coins.CountTo(DataManager::Instance().GH.m_myMoney); }

void PanelMain::ClickBtnSet() {
  TuvoGame::OpenAdInters();
  UIManager::Instance().ShowPanel<PanelSetting>(panelLevel::Normal);
}

void PanelMain::ClickBtnRefresh() {
  TuvoGame::OpenAdInters();
  BannerCheck();
  ResetDefault();
  PanelHub::Get().RefreshCurLevel();
}

void PanelMain::ClickBtnReturn() {
  TuvoGame::OpenAdInters();
  ToolsManager& tools = ToolsManager::Instance();
  PanelHub& hub = PanelHub::Get();
  UIManager& ui = UIManager::Instance();
  tools.RemoveAtAllEffect();
  hub.ClearMap();
  hub.SawToothStopMove();
  ui.ShowPanel<PanelEnter>(panelLevel::Normal);
  ui.HidePanel<PanelGuidance>();
  ui.HidePanel<PanelGuidance1>();
  // Among the calls dropped may be the success panel pending from ThreeStarEnding, which would
  // otherwise open over the lobby.
  tools.RemoveAllDelay();
  hub.BInPanelMain(false);
}

void PanelMain::ClickNextLevel() {
  ResetDefault();
  PanelHub::Get().SawToothStopMove();
  ToolsManager::Instance().RemoveAllDelay();
  TuvoGame::OpenAdInters();
  UIManager::Instance().ShowPanel<PanelSuccess>(panelLevel::Normal);
}

// The reward may arrive after the panel is gone; the weak reference then turns it into nothing.
// BannerCheck stands outside the callback and runs whether or not a reward comes.
void PanelMain::ClickSkip() {
  std::weak_ptr<BasePanel> self = weak_from_this();
  TuvoGame::OpenAd([self] {
    if (auto panel = std::static_pointer_cast<PanelMain>(self.lock())) panel->EnterNextLevel();
  });
  BannerCheck();
}

// The delayed calls go before the new level is built: a skip within two seconds of the third star
// would otherwise open the success panel over that level. The info refresh comes last, so the
// level number is read after the change.
void PanelMain::EnterNextLevel() {
  ResetDefault();
  PanelHub& hub = PanelHub::Get();
  ToolsManager& tools = ToolsManager::Instance();
  hub.SawToothStopMove();
  tools.RemoveAllDelay();
  hub.EnterNext();
  hub.SetLecvel();
  tools.RemoveAtAllEffect();
  UIManager::Instance().UpdatePanelMainInfo();
}

}  // namespace proQuillo
