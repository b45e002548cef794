/*
 * Turns a widget's laid-out size and local position into whole thousandths of a canvas 2248 units
 * high, with zeros when the widget or its RectTransform is missing.
 */
#include "game/ui/ad_box.h"

#include "engine/core/scene_object.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"

namespace proQuillo {

AdBox CalculationAdBox(engine::Transform* adBox) {
  AdBox box;
  auto* rect = adBox ? adBox->GetObject().GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return box;
  rect->GetAnchoredPosition();  // brings the local position in step with the layout
  const engine::Vec2 size = rect->GetRect().size;
  const engine::Vec3 pos = adBox->GetLocalPosition();
  const float H = 2248;
  // A 1080 by 1920 screen gives 2248 / 1920 * 1080 = 1264.5 units.
  const float W = H / static_cast<float>(engine::Screen::Height()) * static_cast<float>(engine::Screen::Width());
  box.percentWidth = static_cast<int>(size.x / W * 1000);
  box.percentHeight = static_cast<int>(size.y / H * 1000);
  box.percentLeft = static_cast<int>((W * 0.5f + pos.x) / W * 1000);
  // 1124 is half of H and y grows upwards, so a y of 0 gives 500 and a y of 1124 gives 0.
  box.percentTop = static_cast<int>((1124 - pos.y) / H * 1000);
  return box;
}

}  // namespace proQuillo
