/*
 * Drives the start-up screen from a per-frame handler that OnInit registers. Update adds up frame
 * time, and once the duration is reached it unregisters itself and swaps this panel for the lobby.
 */
#include "game/ui/panel_loading.h"

#include "engine/core/time.h"
#include "game/data/frame_hooks.h"
#include "game/ui/panel_enter.h"
#include "game/ui/panel_widgets.h"
#include "game/ui/ui_manager.h"

namespace proQuillo {

void PanelLoading::OnInit() {
  m_panel = FindTran(m_myTran.Get(), "Panel");
  m_sliLoad = FindWidget<engine::Slider>(m_panel.Get(), "SliderLoaing");
  m_txtLoad = FindWidget<engine::Text>(m_panel.Get(), "TxtLoad/Text");
  m_curValue = 0;
  if (m_sliLoad) m_sliLoad->SetValue(0);
  m_floCurTime = 0;
  FrameHooks::Get().RegisterUpdate(FrameHooks::Tick(this, &PanelLoading::Update));
}

void PanelLoading::RemoveAtAll() {
  // A panel removed before the time is up must stop ticking too.
  FrameHooks::Get().UnregisterUpdate(FrameHooks::Tick(this, &PanelLoading::Update));
}

void PanelLoading::Update() {
  if (m_floLoadTime <= m_floCurTime) {
    FrameHooks::Get().UnregisterUpdate(FrameHooks::Tick(this, &PanelLoading::Update));
    UIManager& ui = UIManager::Instance();
    ui.HidePanel<PanelLoading>();
    ui.ShowPanel<PanelEnter>(panelLevel::Normal);
    return;
  }
  const float t = m_floCurTime + engine::Time::DeltaTime();
  m_floCurTime = t;
  m_curValue = t * 50;
  // At t = 1.5 the label reads 75% and the bar stands at 0.75. Both factors assume 2 seconds, so
  // they change with m_floLoadTime.
  if (m_txtLoad) m_txtLoad->SetText(std::to_string(static_cast<int>(t * 50)) + m_str);
  if (m_sliLoad) m_sliLoad->SetValue(t * 0.5f);
}

}  // namespace proQuillo
