#include "game/ui/panel_guidance.h"

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/play/customs_handle.h"
#include "game/ui/panel_hub.h"
#include "game/ui/panel_widgets.h"

namespace proQuillo {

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
    if (hub.CH() && hub.CH()->CurLevel == 2 && camera) {
      const engine::Vec3 v = camera->WorldToViewportPoint(hub.GetSawToothPos());
      const float H = 2248;
      const float W = H * static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
      temp->SetAnchoredPosition({(v.x - 0.5f) * W, v.y * H});
    } else {
      temp->SetAnchoredPosition({0, 700});
    }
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

}  // namespace proQuillo
