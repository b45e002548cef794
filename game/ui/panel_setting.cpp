/*
 * Mirrors three stored switches and the language into widgets and writes changes back. OnInit
 * copies the stored values into the m_bIsOpen fields and the toggles; each toggle handler redraws
 * its switch, compares the new value with its field and saves just a real change. The guidance
 * overlays are hidden in OnInit and shown again in RemoveAtAll, so the two calls must stay paired.
 */
#include "game/ui/panel_setting.h"

#include <algorithm>

#include "engine/locale/locale.h"
#include "game/data/data_manager.h"
#include "game/play/tools_manager.h"
#include "game/ui/panel_guidance.h"
#include "game/ui/panel_widgets.h"
#include "game/ui/ui_manager.h"

namespace proQuillo {

void PanelSetting::OnInit() {
  SetGuidancesShown(false);
  m_panel = FindTran(m_myTran.Get(), "Panel");
  engine::Transform* set = m_panel ? m_panel->Find("Set") : nullptr;
  m_btnClose = FindWidget<engine::Button>(set, "BtnClose");
  m_togMusic = FindWidget<engine::Toggle>(set, "Label1/TogMusic");
  m_togSoundEffect = FindWidget<engine::Toggle>(set, "Label2/TogMusic2");
  m_togShake = FindWidget<engine::Toggle>(set, "Label3/TogShake");
  m_btnLanguage = FindWidget<engine::Button>(set, "Header/BtnLanguage");
  m_txtLanguage = FindWidget<engine::Text>(set, "Header/BtnLanguage/Text");

  DataManager& data = DataManager::Instance();
  // The fields are set before the toggles, so a change event raised by SetIsOn would carry the
  // value already known and save nothing.
  m_bIsOpenMusic = data.GetTogMusic();
  m_bIsOpenSound = data.GetTogSound();
  m_bIsOpenShake = data.GetTogShake();
  if (m_togMusic) m_togMusic->SetIsOn(m_bIsOpenMusic);
  if (m_togSoundEffect) m_togSoundEffect->SetIsOn(m_bIsOpenSound);
  if (m_togShake) m_togShake->SetIsOn(m_bIsOpenShake);
  for (const auto& toggle : {m_togMusic, m_togSoundEffect, m_togShake}) DrawSwitch(toggle);
  ShowLanguageBtn();
  BannerCheck();
}

void PanelSetting::AddEvent() {
  if (m_btnClose) m_btnClose->onClick.AddListener(engine::Handler<>(this, &PanelSetting::ClickCloseBtn));
  if (m_togMusic) m_togMusic->onValueChanged.AddListener(engine::Handler<bool>(this, &PanelSetting::MusicValueChange));
  if (m_togSoundEffect)
    m_togSoundEffect->onValueChanged.AddListener(engine::Handler<bool>(this, &PanelSetting::SoundValueChange));
  if (m_togShake) m_togShake->onValueChanged.AddListener(engine::Handler<bool>(this, &PanelSetting::ShakeValueChange));
  if (m_btnLanguage) m_btnLanguage->onClick.AddListener(engine::Handler<>(this, &PanelSetting::ClickLanguageBtn));
}

void PanelSetting::RemoveAtAll() {
  SetGuidancesShown(true);
  if (m_btnClose) m_btnClose->onClick.RemoveListener(engine::Handler<>(this, &PanelSetting::ClickCloseBtn));
  if (m_togMusic)
    m_togMusic->onValueChanged.RemoveListener(engine::Handler<bool>(this, &PanelSetting::MusicValueChange));
  if (m_togSoundEffect)
    m_togSoundEffect->onValueChanged.RemoveListener(engine::Handler<bool>(this, &PanelSetting::SoundValueChange));
  if (m_togShake)
    m_togShake->onValueChanged.RemoveListener(engine::Handler<bool>(this, &PanelSetting::ShakeValueChange));
  if (m_btnLanguage) m_btnLanguage->onClick.RemoveListener(engine::Handler<>(this, &PanelSetting::ClickLanguageBtn));
}

void PanelSetting::ClickCloseBtn() {
  UIManager::Instance().HidePanel<PanelSetting>();
  BannerCheck();
}

void PanelSetting::MusicValueChange(bool on) {
  // Drawn before the comparison, so the picture follows the toggle even when the state is already
  // known and nothing is saved.
  DrawSwitch(m_togMusic);
  if (on == m_bIsOpenMusic) return;
  m_bIsOpenMusic = on;
  ToolsManager::Instance().SwitchBgAudio(on);
  DataManager::Instance().SetTogMusic(on ? 1 : 0);
}

void PanelSetting::SoundValueChange(bool on) {
  DrawSwitch(m_togSoundEffect);
  // Stands before the comparison, so a switch-off stops the sounds even when the stored state was
  // off already.
  if (!on) ToolsManager::Instance().StopAudtioAtAll();
  if (on == m_bIsOpenSound) return;
  m_bIsOpenSound = on;
  DataManager::Instance().SetTogSound(on ? 1 : 0);
}

void PanelSetting::ShakeValueChange(bool on) {
  DrawSwitch(m_togShake);
  if (on == m_bIsOpenShake) return;
  m_bIsOpenShake = on;
  DataManager::Instance().SetTogShake(on ? 1 : 0);
}

// Steps through the available languages in a ring: with A, B and C, a stored B gives C and a
// stored C gives A. A stored language that is not in the list gives the first one. The list must
// not be empty, because front() is read, and ++at runs only when at is not already the end.
std::string PanelSetting::NextLanguage() {
  const std::vector<std::string> languages = engine::Locale::Get().Available();
  auto at = std::find(languages.begin(), languages.end(), DataManager::Instance().GetLanguage());
  if (at == languages.end() || ++at == languages.end()) return languages.front();
  return *at;
}

void PanelSetting::ClickLanguageBtn() {
  // Stored first, since ShowLanguageBtn works from the stored language: with A, B and C, a press
  // at A stores B and the button then names C.
  DataManager::Instance().SetLanguage(NextLanguage());
  ShowLanguageBtn();
}

void PanelSetting::ShowLanguageBtn() {
  const std::string next = NextLanguage();
  const bool other = next != DataManager::Instance().GetLanguage();
  if (m_btnLanguage) SwitchShow(&m_btnLanguage->GetObject(), other);  // one language: nothing to switch to
  if (m_txtLanguage) m_txtLanguage->SetText(engine::Locale::Get().NativeName(next));
}

}  // namespace proQuillo
