#pragma once
// PanelSuccess, the result of a level won with one to three stars: the stars light one by
// one, the go button (revealed after 3 s) pays a fixed 100 coins, and the double button pays
// 200, 300 or 500 coins, by where the moving slider stands, once a rewarded advertisement has
// been watched. Either button builds the next level at once.
//
// Template "Panel/PanelSuccess": "ADPage"; below "Panel": "BtnDoubble" (with "TxtCoin"),
// "BtnGo", "BtnFiger", "SliderCoin/Slider", and "Icons/Star" whose children 3, 4 and 5 are
// the gold stars (each with an Image).
#include <array>
#include <memory>

#include "engine/math/math.h"
#include "engine/ui/ui.h"
#include "game/data/delay_handle.h"
#include "game/ui/ad_box.h"
#include "game/ui/base_panel.h"

namespace proQuillo {

class PanelSuccess : public BasePanel {
 public:
  static constexpr int m_nCoinCount = 100;  // the go button's payout

  PanelSuccess() { ABpath("Panel/PanelSuccess"); }

  void RemoveAtAll() override;

  // The double button's payout for a slider value: 500 in the middle fifth, 300 beside it,
  // 200 at both ends.
  static int CalculCoinCount(float v);

  // Button handlers.
  void ClickDouble();
  void ClickGo();
  // Frame handler: reads the slider and shows its payout on the double button.
  void Update();

  engine::Color m_colWhite{1, 1, 1, 1};     // a lit star
  engine::Color m_colWhiteT{1, 1, 1, 0};    // an unlit, invisible star
  engine::Vec3 m_vecNormal{0.9f, 0.9f, 0.9f};  // resting scale of the first and third star
  engine::Vec3 m_vecScale{2, 2, 2};         // scale a star lights at

  engine::Ref<engine::Transform> m_panel;
  engine::Ref<engine::Button> m_btnDouble, m_btnGo, m_btnFiger;
  engine::Ref<engine::Text> m_txtCoinGet;   // "BtnDoubble/TxtCoin": what the double button pays
  engine::Ref<engine::Slider> m_slider;
  float m_floValue = 0;                     // the slider value read in the last frame
  std::array<engine::Ref<engine::Transform>, 3> m_arrGold;
  std::array<engine::Ref<engine::Image>, 3> m_arrImggold;
  std::shared_ptr<strDelay> delay;          // the pending go-button reveal
  engine::Ref<engine::Transform> m_adBox;
  AdBox m_box;                              // the advertisement box in thousandths of the screen

 protected:
  void OnInit() override;
  void AddEvent() override;

 private:
  // Sends the highest level reached to the rankings (nothing happens offline).
  void SubmitWin();
  void SetStarLevel(int starLevel);
  void PlayStarAnimation(int index);
  void CloseSelf();
};

}  // namespace proQuillo
