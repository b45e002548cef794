#pragma once
// Where the frame loop gets its frame time: a real clock that honours the target frame rate,
// or a fixed clock that makes every frame the same length (tests, bots, headless tools).
#include <chrono>
#include <memory>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Waits as the clock requires and returns the seconds since the previous frame.
  virtual float NextFrame(int targetFrameRate) = 0;
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(float frameSeconds = 1.0f / 60) : frame_(frameSeconds) {}
  float NextFrame(int) override { return frame_; }
  void SetFrameSeconds(float s) { frame_ = s; }

 private:
  float frame_;  // every frame's length
};

class RealClock : public Clock {
 public:
  float NextFrame(int targetFrameRate) override;

 private:
  using Steady = std::chrono::steady_clock;
  Steady::time_point last_ = Steady::now();  // start of the previous frame
  bool first_ = true;
};

}  // namespace engine
