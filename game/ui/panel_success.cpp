/*
 * Runs the win screen from its opening to the start of the next level. OnInit finds the widgets,
 * lights the stars, reports the win and schedules the go button's reveal; Update then keeps the
 * payout text in step with the slider. The click handlers leave through CloseSelf, which advances
 * the hub and hides the panel. The win has to be submitted before that advance, because SubmitWin
 * works from the current level.
 */
#include "game/ui/panel_success.h"

#include <algorithm>

#include "engine/core/settings_store.h"
#include "engine/tween/tween.h"
#include "game/data/data_manager.h"
#include "game/data/frame_hooks.h"
#include "game/data/game_events.h"
#include "game/data/player_keys.h"
#include "game/play/balloon_handler.h"
#include "game/play/customs_handle.h"
#include "game/play/tools_manager.h"
#include "game/ui/online_rankings.h"
#include "game/ui/panel_guidance.h"
#include "game/ui/panel_hub.h"
#include "game/ui/panel_main.h"
#include "game/ui/panel_widgets.h"
#include "game/ui/ui_manager.h"
#include "platform/host/tuvo_game.h"

namespace proQuillo {

using AndroidInvoke::TuvoGame;

// The tests run upwards, so each one needs only its band's upper limit. A limit belongs to the
// better-paying band beside it: 0.2f and 0.8f pay 300, 0.4f and 0.6f pay 500. Values outside 0 to
// 1 fall into the end bands and pay 200.
int PanelSuccess::CalculCoinCount(float v) {
  if (v < 0.2f) return 200;
  if (v < 0.4f) return 300;
  if (v <= 0.6f) return 500;
  if (v <= 0.8f) return 300;
  return 200;
}

void PanelSuccess::SubmitWin() {
  // The level just won is reached now, even before the next one is entered.
  const int won = PanelHub::Get().CH() ? PanelHub::Get().CH()->CurLevel + 1 : 0;
  // The larger number is sent, so replaying an early level does not report less than the stored
  // record: CurLevel 4 gives 5, and a stored 9 still sends 9.
  OnlineRankings::SubmitWin(std::max(won, engine::SettingsStore::Get().GetInt(PlayerKeys::MaxRoundCount)));
}

void PanelSuccess::OnInit() {
  m_panel = FindTran(m_myTran.Get(), "Panel");
  m_btnDouble = FindWidget<engine::Button>(m_panel.Get(), "BtnDoubble");
  m_btnGo = FindWidget<engine::Button>(m_panel.Get(), "BtnGo");
  m_btnFiger = FindWidget<engine::Button>(m_panel.Get(), "BtnFiger");
  m_txtCoinGet = FindWidget<engine::Text>(m_panel.Get(), "BtnDoubble/TxtCoin");
  m_slider = FindWidget<engine::Slider>(m_panel.Get(), "SliderCoin/Slider");

  ToolsManager& tools = ToolsManager::Instance();
  if (DataManager::Instance().GetTogSound()) tools.PlayAudio(4, false, 1);

  engine::Transform* stars = m_panel ? m_panel->Find("Icons/Star") : nullptr;
  for (int i = 0; i < 3; ++i) {
    // Slot i takes child i + 3, so slots 0 to 2 hold children 3 to 5. Either handle may stay
    // empty; the star code checks both before use.
    m_arrGold[i] = stars ? stars->GetChild(i + 3) : nullptr;
    m_arrImggold[i] = m_arrGold[i] ? m_arrGold[i]->GetObject().GetComponent<engine::Image>() : nullptr;
  }
  PanelHub& hub = PanelHub::Get();
  // Without a BH() the level is -1, which lights no star and is also what LevelEnded receives.
  int star = hub.BH() ? static_cast<int>(hub.BH()->GetCurStarLevel()) : -1;
  SetStarLevel(star);
  GameEvents::Instance().LevelEnded(true, star);
  SubmitWin();

  UIManager::Instance().HidePanel<PanelGuidance1>();

  m_adBox = FindTran(m_myTran.Get(), "ADPage");
  m_box = CalculationAdBox(m_adBox.Get());

  if (m_btnGo) {
    // The button is hidden by zero scale rather than switched off, so the reveal is a plain scale
    // tween. The delayed call holds only the button's handle and does nothing if the button is
    // gone by then.
    m_btnGo->GetTransform().SetLocalScale(engine::Vec3{0, 0, 0});
    engine::Ref<engine::Button> go = m_btnGo;
    delay = tools.DelayCall(3, [go] {
      if (go) engine::Tweens::Scale(go->GetTransform(), engine::Vec3{1, 1, 1}, 0.5f);
    });
  }
  TuvoGame::OpenAdExpress(m_box.percentTop, m_box.percentLeft, m_box.percentWidth, m_box.percentHeight, nullptr);
  BannerCheck();
}

// Makes all three gold stars transparent first, so those not earned stay invisible, then lights
// the earned ones from index 0 upwards. Three stars start at 0, 0.8 and 1.6 s; two start at 0 and
// 0.5 s. Other levels light none.
void PanelSuccess::SetStarLevel(int starLevel) {
  for (auto& img : m_arrImggold)
    if (img) img->color = m_colWhiteT;
  ToolsManager& tools = ToolsManager::Instance();
  // Star calls hold the panel weakly; a close drops them anyway with every delayed call.
  std::weak_ptr<BasePanel> self = weak_from_this();
  auto later = [&tools, self](float seconds, int index) {
    tools.DelayCall(seconds, [self, index] {
      if (auto panel = std::static_pointer_cast<PanelSuccess>(self.lock())) panel->PlayStarAnimation(index);
    });
  };
  switch (starLevel) {
    case 3:
      PlayStarAnimation(0);
      later(0.8f, 1);
      later(1.6f, 2);
      break;
    case 2:
      PlayStarAnimation(0);
      later(0.5f, 1);
      break;
    case 1:
      PlayStarAnimation(0);
      break;
    default:
      break;
  }
}

// Lights one star: audio number index + 6, full colour, then a jump to double size that shrinks
// over 0.8 s. The index must be 0 to 2, since the arrays are read without a range check.
void PanelSuccess::PlayStarAnimation(int index) {
  ToolsManager::Instance().PlayAudio(index + 6, false, 1);
  if (m_arrImggold[index]) m_arrImggold[index]->color = m_colWhite;
  if (engine::Transform* gold = m_arrGold[index].Get()) {
    gold->SetLocalScale(m_vecScale);
    // The middle star settles at full size, its neighbours at 0.9.
    engine::Tweens::Scale(*gold, index == 1 ? engine::Vec3{1, 1, 1} : m_vecNormal, 0.8f);
  }
}

// RemoveAtAll takes these listeners off by naming the same object and method again, so one added
// here needs its counterpart there.
void PanelSuccess::AddEvent() {
  if (m_btnDouble) m_btnDouble->onClick.AddListener(engine::Handler<>(this, &PanelSuccess::ClickDouble));
  if (m_btnGo) m_btnGo->onClick.AddListener(engine::Handler<>(this, &PanelSuccess::ClickGo));
  if (m_btnFiger) m_btnFiger->onClick.AddListener(engine::Handler<>(this, &PanelSuccess::ClickDouble));
  FrameHooks::Get().RegisterUpdate(FrameHooks::Tick(this, &PanelSuccess::Update));
}

void PanelSuccess::RemoveAtAll() {
  if (m_btnDouble) m_btnDouble->onClick.RemoveListener(engine::Handler<>(this, &PanelSuccess::ClickDouble));
  if (m_btnGo) m_btnGo->onClick.RemoveListener(engine::Handler<>(this, &PanelSuccess::ClickGo));
  if (m_btnFiger) m_btnFiger->onClick.RemoveListener(engine::Handler<>(this, &PanelSuccess::ClickDouble));
  FrameHooks::Get().UnregisterUpdate(FrameHooks::Tick(this, &PanelSuccess::Update));
  // Covers a panel hidden by other means than CloseSelf, which has already dropped the delayed
  // calls.
  ToolsManager::Instance().RemoveDelay(delay);
}

void PanelSuccess::Update() {
  // This copy is what ClickDouble pays by, so the payout matches the number last shown. Without a
  // slider it stays at 0, which pays 200.
  if (m_slider) m_floValue = m_slider->GetValue();
  if (m_txtCoinGet) m_txtCoinGet->SetText(std::to_string(CalculCoinCount(m_floValue)));
}

void PanelSuccess::ClickDouble() {
  // The reward comes, if ever, after this panel has closed: the callback keeps the panel
  // object and pays by the slider value read in the last frame before the press.
  std::shared_ptr<PanelSuccess> self = std::static_pointer_cast<PanelSuccess>(shared_from_this());
  // Hiding the panel unregisters Update, which freezes m_floValue: a press at 0.5 still pays 500
  // however late the callback runs.
  TuvoGame::OpenAd([self] { DataManager::Instance().IncomeExpensesMoney(CalculCoinCount(self->m_floValue)); });
  CloseSelf();
}

void PanelSuccess::ClickGo() {
  CloseSelf();
  DataManager::Instance().IncomeExpensesMoney(m_nCoinCount);
  TuvoGame::OpenAdInters();
}

void PanelSuccess::CloseSelf() {
  ToolsManager& tools = ToolsManager::Instance();
  PanelHub& hub = PanelHub::Get();
  UIManager& ui = UIManager::Instance();
  // Drops pending star calls and the go button's reveal. It comes before EnterNext because it
  // clears every delayed call, including any that the next level might schedule.
  tools.RemoveAllDelay();
  hub.EnterNext();
  hub.SetLecvel();
  tools.RemoveAtAllEffect();
  ui.UpdatePanelMainInfo();
  // Runs RemoveAtAll on this panel. The UI manager keeps the object until the end of the frame, so
  // the lines below and the calling click handler can still finish.
  ui.HidePanel<PanelSuccess>();
  ui.GetStarLevel(-1);
  TuvoGame::ClostExpressAd();
  BannerCheck();
}

}  // namespace proQuillo
