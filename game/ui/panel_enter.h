#pragma once
// PanelEnter, the lobby: coin balance, begin, store and settings buttons, the agreement
// toggle that must be on for begin to work, the privacy-policy and user-agreement buttons,
// and a more-games button shown on the "oppoAd" channel.
//
// A rankings button opens PanelRank above it.
//
// Template "Panel/PanelEnter", below "Panel": "BtnSet", "BtnStore", "BtnBegin", "BtnRank", "Toggle",
// "Toggle/BtnYS", "Toggle/BtnXY", "BtnMore", "Coin/TxtCoin".
#include "engine/ui/ui.h"
#include "game/ui/base_panel.h"

namespace proQuillo {

class PanelEnter : public BasePanel {
 public:
  PanelEnter() { ABpath("Panel/PanelEnter"); }

  void RemoveAtAll() override;

  // Handlers.
  void ClickBeginBtn();
  void ClickStoreBtn();
  void ClickSetBtn();
  void ClickRankBtn();
  void ClickYS();
  void ClickXY();
  void ClickMore();
  void OnAccessChange(bool isOn);
  // The level select: any level up to the highest reached, with its best stars.
  void ClickPrev();
  void ClickNext();

  engine::Ref<engine::Transform> m_panel;
  engine::Ref<engine::Button> m_btnSet, m_btnStore, m_btnBegin, m_btnRank;
  engine::Ref<engine::Toggle> m_togAccess;  // agreement to the privacy policy and user agreement
  engine::Ref<engine::Button> m_btnYS, m_btnXY, m_btnMore;
  engine::Ref<engine::Text> m_txtCoin;
  engine::Ref<engine::Text> m_txtProgress;  // the level the begin button starts, its best stars
  engine::Ref<engine::Button> m_btnPrev, m_btnNext;
  int m_nChosen = 0;                        // the level begin starts
  bool m_bIsAccess = false;                 // mirror of the agreement toggle
  engine::Ref<engine::SceneObject> m_objNotice;  // says why begin waits for the agreement

 protected:
  void OnInit() override;
  int HighestReached() const;
  void DrawChosenLevel();
  void AddEvent() override;
};

}  // namespace proQuillo
