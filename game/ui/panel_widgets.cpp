/*
 * Implements the panels' shared switching and banner helpers; showing or hiding goes through the
 * scene-object form of SwitchShow, which the others call.
 */
#include "game/ui/panel_widgets.h"

#include "engine/core/log.h"
#include "platform/host/tuvo_game.h"

namespace proQuillo {

void SwitchShow(engine::SceneObject* obj, bool show) {
  if (!obj) {
    engine::Log::Error("tran can not be null");
    return;
  }
  // Compares the object's own flag, so one that is on below an inactive parent is left alone.
  if (obj->ActiveSelf() != show) obj->SetActive(show);
}

void SwitchShow(const engine::Ref<engine::Transform>& tran, bool show) {
  // An empty handle becomes null, which logs the error instead of being dereferenced.
  SwitchShow(tran ? &tran->GetObject() : nullptr, show);
}

void DrawSwitch(const engine::Ref<engine::Toggle>& toggle) {
  if (!toggle) return;
  const bool on = toggle->IsOn();
  engine::Transform& t = toggle->GetTransform();
  if (engine::Transform* knob = t.Find("Knob"))
    if (auto* rect = knob->GetObject().GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({on ? 50.0f : -50.0f, 0});
  if (engine::Transform* label = t.Find("OnText")) SwitchShow(&label->GetObject(), on);
  if (engine::Transform* label = t.Find("Off")) SwitchShow(&label->GetObject(), !on);
}

void BannerCheck() {
  if (!AndroidInvoke::TuvoGame::BannerStatus()) AndroidInvoke::TuvoGame::OpenAdNativeBanner(100);
}

}  // namespace proQuillo
