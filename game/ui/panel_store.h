#pragma once
// PanelStore, the skin store: nine balloon skins in a 3 x 3 grid of ItemSkin slots. The buy
// button unlocks one random locked skin after a two-second lottery, at 500 coins for every
// skin already unlocked; the advertisement buttons pay 200 coins for a rewarded video.
// Tapping an unlocked slot selects its skin; the selection is stored when the store closes.
//
// Template "Panel/PanelStore", below "Panel": "Head/Coin" (the first text below it is the
// balance), "Head/BtnReturn", "Btn500" (the first text below it is the price), "Btn200",
// "BtnFiger", "Tip" (with a text below it) and the slots "Skin/line<L>/Item<id>" for lines
// 1..3 and ids 1..9, each with "Ballon", "Toggle", "Lock" and "Lock/Light".
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/ui/coin_counter.h"
#include "game/ui/base_panel.h"
#include "game/ui/item_skin.h"

namespace proQuillo {

class PanelStore : public BasePanel {
 public:
  static constexpr int m_nMaxCount = 9;  // skins
  static constexpr int m_nCoin1 = 500;   // price step per unlocked skin
  static constexpr int m_nCoin2 = 200;   // the advertisement reward
  static constexpr const char* kTipNoCoin = "金币不足~";
  static constexpr const char* kTipAllUnlocked = "恭喜你，皮肤已全部解锁啦！";

  PanelStore() { ABpath("Panel/PanelStore"); }

  void RemoveAtAll() override;

  // Button handlers.
  void ClickReturn();
  void OnClick500();
  void ClickAd();
  // A slot's toggle turned on: that skin is selected.
  void OnValueChange(int id);
  void OnMoneyChange(const std::string& str);

  engine::Ref<engine::Transform> m_panel;
  engine::Ref<engine::Text> m_txtCoinCount;
  CoinCounter m_coins;  // draws m_txtCoinCount, counting to each new balance
  engine::Ref<engine::Button> m_btnReturn;
  engine::Ref<engine::Button> m_btn500;
  engine::Ref<engine::Text> m_txtBtn500;
  engine::Ref<engine::Button> m_btn200, m_btnFiger;
  engine::Ref<engine::SceneObject> m_objTip;
  engine::Ref<engine::Text> m_txtTip;
  std::vector<std::unique_ptr<ItemSkin>> m_lisSkin;  // the nine slots, index = skin id - 1
  std::vector<ItemSkin*> m_lisSkinlock;              // the slots still locked
  int m_unlockCount = 0;
  int m_nNeedCoin = 0;                               // the current price
  int m_nSelectID = 0;                               // the skin selected here
  int count = 0;                                     // locked slots when the lottery began
  ItemSkin* lastItem = nullptr;                      // slot lit in the previous lottery step
  float time = 2;                                    // lottery time left, seconds
  float m_dTime = 0.2f;                              // lottery step, seconds
  int nRandom = -1;                                  // index in m_lisSkinlock drawn last
  bool m_bInLottery = false;                         // a draw is under way: the buy button waits

 protected:
  void OnInit() override;
  void AddEvent() override;

 private:
  void UpdateUnlokcState();
  void BeginUnlock();
  void LuckDraw();
  void EndLuckDraw();
  bool SetLockStateData(int index);
  // A won skin: selected, and its card pops up and settles.
  void CelebrateUnlock(ItemSkin& won);
  void ShowTip(const std::string& text);
  void DrawBalance();
};

}  // namespace proQuillo
