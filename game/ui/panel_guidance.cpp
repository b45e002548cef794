#include "game/ui/panel_guidance.h"

#include <algorithm>
#include <optional>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "game/play/customs_handle.h"
#include "game/ui/panel_hub.h"
#include "game/ui/panel_widgets.h"
#include "game/ui/ui_manager.h"

namespace proQuillo {

engine::Vec2 GuidanceBase::HintPlace(engine::Vec2 canvas, std::optional<engine::Vec2> sawViewport) {
  // The hint block is 800 wide and its text pulses to 1.1 times that, plus a margin; its text
  // bar (110 high) sits 80 above its centre, the finger 140 below. The in-level panel's top
  // bar and star row take the top kTopBar units.
  constexpr float kHalfWidth = 460, kBarTop = 80 + 55, kTopBar = 540, kFingerDrop = 140;
  const float top = canvas.y / 2 - kTopBar - kBarTop;  // highest centre that keeps the bar clear
  if (!sawViewport) return {0, std::min(top, canvas.y / 2 - 700)};
  // The finger on the saw, the block held on screen and under the top bar.
  float x = (sawViewport->x - 0.5f) * canvas.x, y = (sawViewport->y - 0.5f) * canvas.y + kFingerDrop;
  const float side = std::max(0.0f, canvas.x / 2 - kHalfWidth);
  return {std::clamp(x, -side, side), std::min(y, top)};
}

void GuidanceBase::FindWidgets() {
  m_panel = FindTran(m_myTran.Get(), "Panel");
  m_tranTemp = FindWidget<engine::RectTransform>(m_panel.Get(), "Temp");
  m_tranFiger = FindTran(m_panel.Get(), "Temp/figer");
  m_tranTxt = FindTran(m_panel.Get(), "Temp/Text");
}

void GuidanceBase::ScaleTip(bool big) {
  engine::Transform* txt = m_tranTxt.Get();
  if (!txt) return;
  std::weak_ptr<BasePanel> self = weak_from_this();
  m_twTip = engine::Tweens::Scale(*txt, big ? m_vecBigger : m_vecSmaller, m_timeTip).OnComplete([self, big] {
    if (auto panel = std::static_pointer_cast<GuidanceBase>(self.lock())) panel->ScaleTip(!big);
  });
}

void GuidanceBase::RemoveAtAll() {
  if (m_twTip.IsActive()) m_twTip.Kill();
}

void PanelGuidance::OnInit() {
  FindWidgets();
  PanelHub& hub = PanelHub::Get();
  if (engine::RectTransform* temp = m_tranTemp.Get()) {
    engine::Camera* camera = engine::Camera::Main();
    const engine::Canvas* canvas = engine::RootCanvasOf(temp->GetTransform());
    const engine::Vec2 size = canvas ? canvas->Size() : engine::Vec2{1080, 2248};
    std::optional<engine::Vec2> saw;
    if (hub.CH() && hub.CH()->CurLevel == 2 && camera) saw = camera->WorldToViewportPoint(hub.GetSawToothPos()).xy();
    temp->SetAnchoredPosition(HintPlace(size, saw));
  }
  if (engine::Transform* finger = m_tranFiger.Get()) {
    // The layout has not placed a new panel yet: bring the local position in step first.
    if (auto* rect = finger->GetObject().GetComponent<engine::RectTransform>()) rect->GetAnchoredPosition();
    MoveFiger(finger->GetLocalPosition() + engine::Vec3{m_floMoveDis, 0, 0});
  }
  ScaleTip(true);
}

void PanelGuidance::MoveFiger(engine::Vec3 start) {
  engine::Transform* finger = m_tranFiger.Get();
  if (!finger) return;
  finger->SetLocalPosition(start);
  std::weak_ptr<BasePanel> self = weak_from_this();
  m_twFiger = engine::Tweens::LocalMoveX(*finger, -2 * m_floMoveDis, m_timeFiger).OnComplete([self, start] {
    if (auto panel = std::static_pointer_cast<PanelGuidance>(self.lock())) panel->MoveFiger(start);
  });
}

void PanelGuidance::RemoveAtAll() {
  if (m_twFiger.IsActive()) m_twFiger.Kill();
  GuidanceBase::RemoveAtAll();
}

void PanelGuidance1::OnInit() {
  FindWidgets();
  ScaleTip(true);
}

void SetGuidancesShown(bool shown) {
  UIManager& ui = UIManager::Instance();
  for (std::shared_ptr<BasePanel> panel : {std::shared_ptr<BasePanel>(ui.GetPanel<PanelGuidance>()),
                                           std::shared_ptr<BasePanel>(ui.GetPanel<PanelGuidance1>())})
    if (panel && panel->GetGameObject()) panel->GetGameObject()->SetActive(shown);
}

}  // namespace proQuillo
