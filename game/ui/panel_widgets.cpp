#include "game/ui/panel_widgets.h"

#include "engine/core/log.h"
#include "platform/host/tuvo_game.h"

namespace proQuillo {

void SwitchShow(engine::SceneObject* obj, bool show) {
  if (!obj) {
    engine::Log::Error("tran can not be null");
    return;
  }
  if (obj->ActiveSelf() != show) obj->SetActive(show);
}

void SwitchShow(const engine::Ref<engine::Transform>& tran, bool show) {
  SwitchShow(tran ? &tran->GetObject() : nullptr, show);
}

void BannerCheck() {
  if (!AndroidInvoke::TuvoGame::BannerStatus()) AndroidInvoke::TuvoGame::OpenAdNativeBanner(100);
}

}  // namespace proQuillo
