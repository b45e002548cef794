/*
 * Measures real frame time, sleeping first when a target rate is set.
 */
#include "engine/core/clock.h"

#include <thread>

namespace engine {

float RealClock::NextFrame(int targetFrameRate) {
  if (first_) {
    first_ = false;
    last_ = Steady::now();
    // No earlier frame exists to measure from, so the first one reports its nominal length.
    return targetFrameRate > 0 ? 1.0f / static_cast<float>(targetFrameRate) : 1.0f / 60;
  }
  if (targetFrameRate > 0) {
    auto slot = std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
    // At 50 frames per second the slot is 20 ms: after 5 ms of work this sleeps about 15, and
    // after 25 ms it returns at once.
    std::this_thread::sleep_until(last_ + slot);
  }
  auto now = Steady::now();
  float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  return dt;
}

}  // namespace engine
