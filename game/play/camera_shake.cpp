/*
 * Moves the camera by a small offset that dies away over the length of the shake. Shake only sets
 * the countdown and the strength; OnLateFrame does the moving and runs on unscaled time, so a
 * changed time scale does not stretch it.
 */
#include "game/play/camera_shake.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace proQuillo {

void CameraShake::Shake(float seconds, float strength) {
  if (seconds <= 0 || strength <= 0) return;
  // An offset still on the camera is left for the next tick to subtract, so a restart does not
  // shift the camera.
  m_floLeft = m_floLength = seconds;
  m_floStrength = strength;
}

void CameraShake::OnLateFrame() {
  if (!IsShaking() && !m_bApplied) return;
  engine::Transform& t = GetTransform();
  const engine::Vec3 now = t.GetLocalPosition();
  // Someone else placed the camera since our last offset: theirs is the clean position.
  const engine::Vec3 clean = m_bApplied && now == m_vecWritten ? now - m_vecOffset : now;
  m_floLeft -= engine::Time::UnscaledDeltaTime();
  if (m_floLeft <= 0) {
    m_floLeft = 0;
    t.SetLocalPosition(clean);
    m_bApplied = false;
    return;
  }
  const float age = m_floLength - m_floLeft;
  // Fades linearly: at strength 1, with 0.1 s left of 0.4 s, the amplitude is 0.06 * 0.25 = 0.015
  // units.
  const float amplitude = kUnitsPerStrength * m_floStrength * (m_floLeft / m_floLength);
  m_vecOffset = {amplitude * std::sin(age * 97.0f), amplitude * std::cos(age * 71.0f), 0};
  m_vecWritten = clean + m_vecOffset;
  t.SetLocalPosition(m_vecWritten);
  m_bApplied = true;
}

}  // namespace proQuillo
