/*
 * Restarts the shared clocks and advances them once a frame, the scaled one by delta times time
 * scale.
 */
#include "engine/core/time.h"

namespace engine {

void Time::Reset() {
  delta_ = unscaledDelta_ = 0;
  timeScale_ = 1;
  time_ = unscaledTime_ = fixedTime_ = 0;
  frame_ = 0;
  inFixed_ = false;
}

void Time::BeginFrame(float unscaledDelta) {
  unscaledDelta_ = unscaledDelta;
  delta_ = unscaledDelta * timeScale_;
  unscaledTime_ += unscaledDelta;
  time_ += delta_;
  ++frame_;
}

}  // namespace engine
