#pragma once
// Engine time, as game code reads it: scaled and unscaled clocks, the frame's delta time,
// the fixed physics step and the time scale. The frame loop advances it.
#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;     // one physics step
  static constexpr float kMaximumDeltaTime = 1.0f / 3; // longest frame the loop accepts

  static float DeltaTime() { return inFixed_ ? kFixedDeltaTime * (timeScale_ > 0 ? 1.0f : 0.0f) : delta_; }
  static float UnscaledDeltaTime() { return unscaledDelta_; }
  static float FixedDeltaTime() { return kFixedDeltaTime; }
  static double Now() { return time_; }                 // scaled seconds since start
  static double UnscaledNow() { return unscaledTime_; } // real seconds since start
  static float TimeScale() { return timeScale_; }
  static void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  static int64_t FrameCount() { return frame_; }
  static bool InPhysicsStep() { return inFixed_; }

  // The frame loop's side.
  static void Reset();
  static void BeginFrame(float unscaledDelta);  // delta already capped
  static void SetInPhysicsStep(bool v) { inFixed_ = v; }
  static void AdvanceFixed() { fixedTime_ += kFixedDeltaTime; }
  static double FixedNow() { return fixedTime_; }

 private:
  static inline float delta_ = 0, unscaledDelta_ = 0, timeScale_ = 1;
  static inline double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
  static inline int64_t frame_ = 0;
  static inline bool inFixed_ = false;
};

}  // namespace engine
