/*
 * Puts a label over a world point, lets it climb and fade, and has it remove itself. The point is
 * turned into a viewport position once, so the text does not follow later camera moves. A single
 * tween drives both height and alpha, and its callbacks hold Refs because the label can be
 * destroyed before the tween ends.
 */
#include "game/frame/script_text_effect.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/frame/main_manager.h"
#include "game/frame/main_mono.h"

namespace proQuillo {
namespace {

constexpr float kRise = 160;                   // reference units the text climbs
constexpr engine::Vec2 kSize{1000, 200};       // the label's rectangle
constexpr int kFontSize = 80;
// Deep rose: at least 4.5:1 on every level sky (the pale yellow it was read 1.3:1).
const engine::Color kColor = engine::Color::FromBytes(0xA3, 0x12, 0x3A);

}  // namespace

engine::SceneObject* ShowScriptTextEffect(const std::string& text, engine::Vec3 world, float seconds) {
  MainMono* com = MainManager::Instance().Com;
  engine::Transform* tips = com && com->m_tranCanvas ? com->m_tranCanvas->Find("Tips") : nullptr;
  engine::Camera* camera = engine::Camera::Main();
  engine::Scene* scene = com ? com->GetScene() : nullptr;
  if (!tips || !camera || !scene) {
    engine::Log::Warning("ShowTextEffect: no panel canvas or main camera yet");
    return nullptr;
  }
  engine::Vec3 viewport = camera->WorldToViewportPoint(world);
  engine::SceneObject* label = scene->CreateObject("TextEffect", tips);
  auto* rect = label->AddComponent<engine::RectTransform>();
  // Both anchors sit on one point, so the label keeps the size of kSize at any resolution; a
  // viewport x of 0.5 centres it across the canvas.
  rect->SetAnchorMin({viewport.x, viewport.y});
  rect->SetAnchorMax({viewport.x, viewport.y});
  rect->SetSizeDelta(kSize);
  auto* txt = label->AddComponent<engine::Text>();
  txt->SetText(text);
  txt->fontSize = kFontSize;
  txt->alignment = engine::TextAnchor::MiddleCenter;
  txt->wrap = false;
  // Keeps the label from catching pointer input meant for what lies under it.
  txt->raycastTarget = false;
  txt->color = kColor;

  engine::Ref<engine::SceneObject> self(label);
  engine::Ref<engine::RectTransform> at(rect);
  engine::Ref<engine::Text> shown(txt);
  // The getter gives 0 once the label has gone. A duration of zero or less becomes 1 second.
  engine::Tweens::Float([at] { return at ? at->GetAnchoredPosition().y : 0.0f; },
                        [at, shown](float y) {
                          if (!at || !shown) return;
                          at->SetAnchoredPosition({0, y});
                          // At y = 40 the term is 1.5 and is capped at 1; at 80 it is 1, at 120 it
                          // is 0.5 and at 160 it is 0. The half is of the climb, not of the time:
                          // OutQuad passes it after about 29% of the duration.
                          shown->color.a = std::min(1.0f, 2 * (1 - y / kRise));  // fades over the second half
                        },
                        kRise, seconds > 0 ? seconds : 1)
      .SetEase(engine::Ease::OutQuad)
      .SetLink(label)
      .OnComplete([self] {
        if (self) self->GetScene()->Destroy(self.Get());
      });
  return label;
}

}  // namespace proQuillo
