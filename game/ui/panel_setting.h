#pragma once
// PanelSetting: the music, sound-effect and vibration switches, the language button and a
// close button; it opens above the lobby or the in-level panel. Each switch is written to the
// data store when it changes; music starts or stops at once, and turning sound effects off
// stops every sound. The language button names, in its own tongue, the language a press
// switches to (the next one the content has); every label shows the new language at once.
//
// Template "Panel/PanelSetting", below "Panel/Set": "BtnClose", "Label1/TogMusic",
// "Label2/TogMusic2", "Label3/TogShake", "Header/BtnLanguage".
#include <string>

#include "engine/ui/ui.h"
#include "game/ui/base_panel.h"

namespace proQuillo {

class PanelSetting : public BasePanel {
 public:
  PanelSetting() { ABpath("Panel/PanelSetting"); }

  void OnShow() override {}
  void RemoveAtAll() override;

  // Handlers.
  void ClickCloseBtn();
  void MusicValueChange(bool on);
  void SoundValueChange(bool on);
  void ShakeValueChange(bool on);
  void ClickLanguageBtn();
  // The language a press of the language button switches to.
  static std::string NextLanguage();

  engine::Ref<engine::Transform> m_panel;
  engine::Ref<engine::Button> m_btnClose;
  engine::Ref<engine::Toggle> m_togMusic, m_togSoundEffect, m_togShake;
  engine::Ref<engine::Button> m_btnLanguage;
  engine::Ref<engine::Text> m_txtLanguage;
  bool m_bIsOpenMusic = false, m_bIsOpenSound = false, m_bIsOpenShake = false;  // last known states

 protected:
  void OnInit() override;
  void AddEvent() override;

 private:
  void ShowLanguageBtn();
};

}  // namespace proQuillo
