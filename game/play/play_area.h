#pragma once
// The play area: the part of the screen a level is played in. The in-level panel's top bar
// (buttons, coins, level, the star row) and its next button (above the host's banner) cover
// the rest. Maps are laid out
// for the 1080 x 2248 reference screen with a vertical field of view of 60 degrees; on other
// screens the camera widens its view so that everything inside the reference play area stays
// on screen and clear of those panels.
#include "engine/render/camera.h"

namespace proQuillo {

struct PlayArea {
  static constexpr float kReferenceWidth = 1080, kReferenceHeight = 2248;  // canvas units
  static constexpr float kTopInset = 520;     // the top bar and the star row
  static constexpr float kBottomInset = 350;  // the next button, above the ad banner's 170
  static constexpr float kReferenceFieldOfView = 60;
};

// The vertical field of view, in degrees, that keeps the reference play area in sight on a
// screen of this width over height: narrower screens keep the reference's width, wider ones
// (whose panels grow with the width) keep the reference's free band above and below.
float PlayAreaFieldOfView(float aspect);
// Gives the camera that field of view for the current screen.
void FramePlayArea(engine::Camera& camera);

}  // namespace proQuillo
