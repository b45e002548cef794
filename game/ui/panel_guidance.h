#pragma once
// The two guidance overlays on the Tips layer.
//
// PanelGuidance, the aiming hint of the first three levels: a finger that slides sideways
// again and again and a pulsing text; on the third level the hint sits over the saw's start
// position. It closes at the player's first drag.
//
// PanelGuidance1, the second hint of the third level: only the pulsing text, where the
// template puts it.
//
// Templates "Panel/PanelGuidance" and "Panel/PanelGuidance1", below "Panel": "Temp" (the
// hint group), "Temp/figer" and "Temp/Text".
#include <optional>

#include "engine/math/math.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/ui/base_panel.h"

namespace proQuillo {

// What both overlays share: the widgets and the text pulse.
class GuidanceBase : public BasePanel {
 public:
  void RemoveAtAll() override;
  // Where the hint block goes on a canvas of this size (units, origin at the centre): under
  // the in-level panel's top bar, or with the finger on the saw (its viewport point), kept on
  // screen.
  static engine::Vec2 HintPlace(engine::Vec2 canvas, std::optional<engine::Vec2> sawViewport);

  engine::Vec3 m_vecBigger{1.1f, 1.1f, 1.1f};  // text scale at the top of a pulse
  engine::Vec3 m_vecSmaller{1, 1, 1};          // text scale at the bottom of a pulse
  float m_timeFiger = 1;                       // one finger slide, seconds
  float m_timeTip = 0.4f;                      // one half-pulse, seconds
  float m_floMoveDis = 200;                    // finger slide distance unit
  engine::Tween m_twTip;                       // the running text tween
  engine::Ref<engine::Transform> m_panel;
  engine::Ref<engine::RectTransform> m_tranTemp;
  engine::Ref<engine::Transform> m_tranFiger;
  engine::Ref<engine::Transform> m_tranTxt;

 protected:
  void FindWidgets();
  // Scales the text up (big) or down, then the other way, endlessly.
  void ScaleTip(bool big);
};

class PanelGuidance : public GuidanceBase {
 public:
  PanelGuidance() { ABpath("Panel/PanelGuidance"); }
  void RemoveAtAll() override;

  engine::Tween m_twFiger;  // the running finger tween

 protected:
  void OnInit() override;

 private:
  // Puts the finger at start and slides it to -2 x m_floMoveDis, endlessly.
  void MoveFiger(engine::Vec3 start);
};

class PanelGuidance1 : public GuidanceBase {
 public:
  PanelGuidance1() {
    ABpath("Panel/PanelGuidance1");
    m_floMoveDis = 100;
  }

 protected:
  void OnInit() override;
};

// A dialog over the level (the settings) hides the hints of the Tips layer while it is open.
void SetGuidancesShown(bool shown);

}  // namespace proQuillo
