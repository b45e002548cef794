/*
 * Sells skins by lottery, at a price that rises with the number already unlocked. OnClick500
 * checks the balance, BeginUnlock collects the locked cards, and LuckDraw highlights picks on
 * delayed calls until EndLuckDraw unlocks the last pick and charges for it. The unlock list and
 * the balance live in DataManager, while the chosen skin is held in m_nSelectID and saved when the
 * panel is taken down. Card ids run from 1, list positions from 0.
 */
#include "game/ui/panel_store.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/data/data_manager.h"
#include "game/play/tools_manager.h"
#include "game/ui/confetti_burst.h"
#include "game/ui/panel_enter.h"
#include "game/ui/panel_widgets.h"
#include "game/ui/ui_manager.h"
#include "platform/host/tuvo_game.h"

namespace proQuillo {

using AndroidInvoke::TuvoGame;

namespace {
engine::Ref<engine::Text> FirstTextBelow(engine::Transform* t) {
  return engine::Ref<engine::Text>(t ? t->GetObject().GetComponentInChildren<engine::Text>() : nullptr);
}
}  // namespace

void PanelStore::OnInit() {
  m_panel = FindTran(m_myTran.Get(), "Panel");
  engine::Transform* panel = m_panel.Get();
  m_txtCoinCount = FirstTextBelow(panel ? panel->Find("Head/Coin") : nullptr);
  m_btnReturn = FindWidget<engine::Button>(panel, "Head/BtnReturn");
  m_btn500 = FindWidget<engine::Button>(panel, "Btn500");
  m_txtBtn500 = FirstTextBelow(panel ? panel->Find("Btn500") : nullptr);
  m_btn200 = FindWidget<engine::Button>(panel, "Btn200");
  m_btnFiger = FindWidget<engine::Button>(panel, "BtnFiger");
  engine::Transform* tip = panel ? panel->Find("Tip") : nullptr;
  m_objTip = tip ? &tip->GetObject() : nullptr;
  m_txtTip = engine::Ref<engine::Text>(tip ? tip->GetObject().GetComponentInChildren<engine::Text>(true) : nullptr);
  SwitchShow(m_objTip.Get(), false);

  for (int line = 1; line <= 3; ++line) {
    for (int id = 3 * (line - 1) + 1; id <= 3 * line; ++id) {
      const std::string path = "Skin/line" + std::to_string(line) + "/Item" + std::to_string(id);
      engine::Transform* slot = panel ? panel->Find(path) : nullptr;
      auto item = std::make_unique<ItemSkin>(slot ? &slot->GetObject() : nullptr, true, id);
      item->AddValueChangeListener([this](int chosen) { OnValueChange(chosen); });
      m_lisSkin.push_back(std::move(item));
    }
  }
  DrawBalance();

  m_nSelectID = DataManager::Instance().GetSelectID();
  // A stored id outside 1 to m_nMaxCount leaves no card chosen here. m_nMaxCount must not exceed
  // the nine cards, since it guards the index.
  if (m_nSelectID >= 1 && m_nSelectID <= m_nMaxCount) m_lisSkin[m_nSelectID - 1]->ChoseToggle(true);

  // Must come before the price label, because it computes m_nNeedCoin.
  UpdateUnlokcState();
  if (m_txtBtn500) m_txtBtn500->SetText(std::to_string(m_nNeedCoin));
  BannerCheck();
}

void PanelStore::DrawBalance() { m_coins.Show(m_txtCoinCount.Get(), DataManager::Instance().GH.m_myMoney); }

// A card without an entry in the stored list counts as locked, like an entry of 0. With four of
// nine cards unlocked the price is 4 * m_nCoin1 and five cards go into the draw.
void PanelStore::UpdateUnlokcState() {
  const std::vector<int> locks = DataManager::Instance().GetSkinLockState();
  m_lisSkinlock.clear();
  m_unlockCount = 0;
  for (size_t i = 0; i < m_lisSkin.size(); ++i) {
    const bool locked = i >= locks.size() || locks[i] == 0;
    m_lisSkin[i]->SetLock(locked);
    if (locked) {
      m_lisSkinlock.push_back(m_lisSkin[i].get());
    } else {
      ++m_unlockCount;
    }
  }
  m_nNeedCoin = m_unlockCount * m_nCoin1;
}

void PanelStore::OnValueChange(int id) {
  for (auto& item : m_lisSkin) item->ChoseToggle(item->GetID() == id);
  m_nSelectID = id;
}

void PanelStore::OnClick500() {
  // A second press while the lottery runs would start a second draw and charge twice.
  if (m_bInLottery) return;
  // A balance equal to the price is enough. The advertisement and the draw come after this check,
  // so a player who cannot pay sees just the tip.
  if (DataManager::Instance().GH.m_myMoney < m_nNeedCoin) {
    ShowTip(kTipNoCoin);
    return;
  }
  TuvoGame::OpenAdInters();
  BeginUnlock();
}

void PanelStore::ShowTip(const std::string& text) {
  if (m_txtTip) m_txtTip->SetText(text);
  SwitchShow(m_objTip.Get(), true);
  // The delayed call holds the tip object, not the panel, and tests it in case it is gone by then.
  engine::Ref<engine::SceneObject> tip = m_objTip;
  ToolsManager::Instance().DelayCall(1, [tip] {
    if (tip) SwitchShow(tip.Get(), false);
  });
}

void PanelStore::BeginUnlock() {
  UpdateUnlokcState();
  // With one card left there is nothing to draw, so it is unlocked and paid for at once.
  if (m_lisSkinlock.size() == 1) {
    ItemSkin* last = m_lisSkinlock[0];
    last->SetLock(false);
    SetLockStateData(last->GetID() - 1);
    DataManager::Instance().IncomeExpensesMoney(-m_nNeedCoin);
    CelebrateUnlock(*last);
  } else if (m_lisSkinlock.size() >= 2) {
    count = static_cast<int>(m_lisSkinlock.size());
    lastItem = nullptr;
    // time falls by m_dTime per step. It starts above 0, so at least one card is picked and
    // nRandom is a valid position when EndLuckDraw reads it.
    time = 2;
    nRandom = -1;
    m_bInLottery = true;
    LuckDraw();
  } else {
    ShowTip(kTipAllUnlocked);
  }
}

void PanelStore::LuckDraw() {
  if (time <= 0) {
    EndLuckDraw();
    return;
  }
  engine::Random& random = engine::Random::Global();
  int index = random.Range(0, count);
  // One reroll makes a repeat less likely but does not rule it out: with two locked cards the
  // chance falls from 1/2 to 1/4.
  if (index == nRandom) index = random.Range(0, count);
  ItemSkin* item = m_lisSkinlock[static_cast<size_t>(index)];
  item->SetLockHight(true);
  if (lastItem) lastItem->SetLockHight(false);
  lastItem = item;
  nRandom = index;
  // A closed store drops this call with every other pending one (RemoveAtAll).
  std::weak_ptr<BasePanel> self = weak_from_this();
  ToolsManager::Instance().DelayCall(m_dTime, [self] {
    auto store = std::static_pointer_cast<PanelStore>(self.lock());
    if (!store) return;
    store->time -= store->m_dTime;
    store->LuckDraw();
  });
}

void PanelStore::EndLuckDraw() {
  m_bInLottery = false;
  ItemSkin* won = m_lisSkinlock[static_cast<size_t>(nRandom)];
  // The unlock is stored before the charge, so a drawn card that has no place in the stored list
  // costs nothing.
  if (!SetLockStateData(won->GetID() - 1)) return;
  if (DataManager::Instance().GetTogSound()) ToolsManager::Instance().PlayAudio(3, false, 1);
  won->SetLock(false);
  won->SetLockHight(false);
  DataManager::Instance().IncomeExpensesMoney(-m_nNeedCoin);
  if (m_txtBtn500) {
    // Raised after the charge: with four cards unlocked before the draw, 4 * m_nCoin1 is paid and
    // the label then shows 5 * m_nCoin1.
    m_nNeedCoin += m_nCoin1;
    m_txtBtn500->SetText(std::to_string(m_nNeedCoin));
  }
  CelebrateUnlock(*won);
}

void PanelStore::CelebrateUnlock(ItemSkin& won) {
  // The new skin is put on at once, its card jumps and confetti bursts over it.
  OnValueChange(won.GetID());
  if (engine::Transform* card = won.m_tran.Get()) {
    card->SetLocalScale(engine::Vec3(1.25f, 1.25f, 1.25f));
    engine::Tweens::Scale(*card, 1.0f, 0.5f).SetLink(&card->GetObject());
    if (m_panel) ConfettiBurst::Over(*card, *m_panel);
  }
}

bool PanelStore::SetLockStateData(int index) {
  std::vector<int> locks = DataManager::Instance().GetSkinLockState();
  if (index < 0 || index >= static_cast<int>(locks.size())) return false;
  locks[static_cast<size_t>(index)] = 1;
  DataManager::Instance().SetSkinLockState(locks);
  return true;
}

void PanelStore::ClickAd() {
  // The reward goes to the data store and not to this panel, so it is paid even if the store has
  // closed by then; an open store redraws through OnMoneyChange.
  TuvoGame::OpenAd([] { DataManager::Instance().IncomeExpensesMoney(m_nCoin2); });
}

void PanelStore::ClickReturn() {
  TuvoGame::OpenAdInters();
  for (auto& item : m_lisSkin) item->RemoveEvent();
  UIManager& ui = UIManager::Instance();
  ui.HidePanel<PanelStore>();
  ui.ShowPanel<PanelEnter>(panelLevel::Normal);
}

void PanelStore::AddEvent() {
  if (m_btnReturn) m_btnReturn->onClick.AddListener(engine::Handler<>(this, &PanelStore::ClickReturn));
  if (m_btn500) m_btn500->onClick.AddListener(engine::Handler<>(this, &PanelStore::OnClick500));
  if (m_btn200) m_btn200->onClick.AddListener(engine::Handler<>(this, &PanelStore::ClickAd));
  if (m_btnFiger) m_btnFiger->onClick.AddListener(engine::Handler<>(this, &PanelStore::ClickAd));
  DataManager::Instance().RegisterMoneyChange(DataManager::MyMoneyChange(this, &PanelStore::OnMoneyChange));
}

void PanelStore::RemoveAtAll() {
  DataManager& data = DataManager::Instance();
  if (m_nSelectID != data.GetSelectID()) data.SetSelectID(m_nSelectID);
  // Closing in mid-draw drops the pending step before EndLuckDraw, where the draw is charged, so
  // nothing is paid.
  ToolsManager::Instance().RemoveAllDelay();
  if (m_btnReturn) m_btnReturn->onClick.RemoveListener(engine::Handler<>(this, &PanelStore::ClickReturn));
  if (m_btn500) m_btn500->onClick.RemoveListener(engine::Handler<>(this, &PanelStore::OnClick500));
  if (m_btn200) m_btn200->onClick.RemoveListener(engine::Handler<>(this, &PanelStore::ClickAd));
  if (m_btnFiger) m_btnFiger->onClick.RemoveListener(engine::Handler<>(this, &PanelStore::ClickAd));
  data.UnregisterMoneyChange(DataManager::MyMoneyChange(this, &PanelStore::OnMoneyChange));
}

void PanelStore::OnMoneyChange(const std::string&) { m_coins.CountTo(DataManager::Instance().GH.m_myMoney); }

}  // namespace proQuillo
