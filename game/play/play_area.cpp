#include "game/play/play_area.h"

#include <algorithm>
#include <cmath>

#include "engine/render/screen.h"

namespace proQuillo {

float PlayAreaFieldOfView(float aspect) {
  constexpr float kDegrees = 180 / 3.14159265f;
  const float a0 = PlayArea::kReferenceWidth / PlayArea::kReferenceHeight;
  const float h0 = 2 * std::tan(PlayArea::kReferenceFieldOfView / 2 / kDegrees);  // view height a unit away
  const float top = PlayArea::kTopInset / PlayArea::kReferenceHeight;
  const float bottom = PlayArea::kBottomInset / PlayArea::kReferenceHeight;
  if (aspect <= 0) return PlayArea::kReferenceFieldOfView;
  // The panels scale with the screen's width: on this screen they cover these shares of its height.
  const float topHere = top * aspect / a0, bottomHere = bottom * aspect / a0;
  float h = std::max(h0, h0 * a0 / aspect);  // at least the reference's width
  if (topHere < 0.5f) h = std::max(h, h0 * (0.5f - top) / (0.5f - topHere));
  if (bottomHere < 0.5f) h = std::max(h, h0 * (0.5f - bottom) / (0.5f - bottomHere));
  return 2 * std::atan(h / 2) * kDegrees;
}

void FramePlayArea(engine::Camera& camera) {
  float aspect = static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
  camera.fieldOfView = PlayAreaFieldOfView(aspect);
}

}  // namespace proQuillo
