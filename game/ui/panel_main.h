#pragma once
// PanelMain, the heads-up screen of a level: coin count, level number, the row of three stars
// that light as the star level rises, and the buttons for settings, replay, return to the
// lobby, skip (by rewarded advertisement) and the next-level button shown from the first star.
//
// Template "Panel/PanelMain": "Panel/BtnGo"; below "Panel/Head": "BtnSet", "BtnRefresh",
// "BtnReturn", "BtnSkip", "Coin/TxtCoin", "Level/TxtLevel"; below "Panel/Stars": the grey
// stars "Star1_1".."Star3_1" and the gold stars "Star1_2".."Star3_2" (each with an Image).
//
// Once shown it is never hidden: the lobby opens above it, and beginning again shows it anew.
// The game reaches it through UIManager's relays (GetStarLevel, RefreshPaneMain,
// UpdatePanelMainInfo).
#include <array>
#include <string>

#include "engine/math/math.h"
#include "engine/ui/ui.h"
#include "game/ui/base_panel.h"
#include "game/ui/coin_counter.h"

namespace proQuillo {

class PanelMain : public BasePanel {
 public:
  PanelMain() { ABpath("Panel/PanelMain"); }

  void OnShow() override;
  void RemoveAtAll() override;

  // Lights the star row for a star level (a StarLevel value); -1 resets it.
  void UpdateStarLevle(int starLevel);
  // Stars back to unlit greys; the next-level button hidden.
  void ResetDefault();
  // Redraws the coin count and the level number.
  void UpdateInfo();

  // Button handlers.
  void ClickBtnSet();
  void ClickBtnRefresh();
  void ClickBtnReturn();
  void ClickNextLevel();
  void ClickSkip();
  // The skip reward: the next level is built, no coins paid.
  void EnterNextLevel();
  // Coin listener of the data store; draws the balance (not the text it is given).
  void OnMoneyChange(const std::string& str);

  engine::Vec3 m_vecPos1{-4.4f, 2.26f, -0.2f};  // the three-star celebration effects
  engine::Vec3 m_vecPos2{4.4f, 2.26f, -0.2f};
  engine::Vec3 m_vecPos3{0, 4.41f, -0.2f};
  std::string m_strEffect = "caidai";           // name of the celebration effect
  engine::Color m_colWhite{1, 1, 1, 1};         // a lit star
  engine::Color m_colWhiteT{1, 1, 1, 0};        // an unlit, invisible star
  engine::Vec3 m_vecNormal{1, 1, 1};            // resting scale of a lit star
  engine::Vec3 m_vecScale{2, 2, 2};             // scale a star lights at

  engine::Ref<engine::Transform> m_panel, m_tranHead, m_tranStars;
  engine::Ref<engine::Button> m_btnSet, m_btnRefresh, m_btnReturn, m_btnSkip;
  engine::Ref<engine::Button> m_btnNextGo;  // "Panel/BtnGo": the next-level button
  engine::Ref<engine::Text> m_txtCoin, m_txtLevel;
  CoinCounter m_coins;                   // draws m_txtCoin, counting to each new balance
  engine::Ref<engine::Text> m_txtCount;  // "popped/total" balloons, from the first frame
  int m_nShownPopped = -1, m_nShownTotal = -1;
  std::array<engine::Ref<engine::SceneObject>, 3> m_arrGrayStar;  // grey placeholders
  std::array<engine::Ref<engine::Transform>, 3> m_arrGold;        // gold stars
  std::array<engine::Ref<engine::Image>, 3> m_arrImg;             // their images

 protected:
  void OnInit() override;
  void AddEvent() override;

 private:
  // -1 and 0: greys shown (the stars to win, from the first frame), golds invisible at -1;
  // other values: nothing.
  void SetDefault(int starLevel);
  // Frame hook: keeps the balloon count in step with the pops.
  void UpdateCount();
  void ShowStar(int index);
  // A text effect of the won stars across the screen, for kStarBannerSeconds.
  void ShowStarBanner(int stars);
  static constexpr float kStarBannerSeconds = 1.2f;
  void ShowNextGo(bool show);
  void ThreeStarEnding();
};

}  // namespace proQuillo
