#pragma once
// CameraShake: the short shake of the main camera that stands for the phone's vibration on
// the desktop. It rides on top of whatever else moves the camera: each late tick it takes
// the camera's position without its own last offset (or the new position someone else
// wrote since) and adds the next offset, and it puts the camera back when the shake ends.
// The offsets follow a fixed pattern, so a shake draws nothing from the game's random
// sequence.
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace proQuillo {

class CameraShake : public engine::Component {
 public:
  static constexpr float kUnitsPerStrength = 0.06f;  // world units of offset at strength 1

  // A shake of seconds at strength, in place of one that runs.
  void Shake(float seconds, float strength);
  bool IsShaking() const { return m_floLeft > 0; }

 protected:
  void OnLateFrame() override;

 private:
  float m_floLeft = 0;       // seconds still to shake
  float m_floLength = 0;     // of the whole shake
  float m_floStrength = 0;
  engine::Vec3 m_vecOffset;  // added at the last tick
  engine::Vec3 m_vecWritten; // the position written then
  bool m_bApplied = false;   // an offset is on the camera
};

}  // namespace proQuillo
