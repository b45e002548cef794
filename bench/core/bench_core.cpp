// Cost of the frame loop per scene object with a frame hook, and of one settings write.
// Prints name=value lines.
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/settings_store.h"

namespace {

using Clock = std::chrono::steady_clock;

// The hook does nothing but an increment, so the time measured is nearly all the engine's own work
// of reaching it.
class Ticker : public engine::Component {
 public:
  int ticks = 0;

 protected:
  void OnFrame() override { ++ticks; }
};

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Building the scene and the first 60 frames stay outside the timer. The fixed cost of a frame is
// not subtracted but spread over the objects: 0.3 s for 3000 frames of 1000 objects gives 100 ns.
// Both arguments must be above zero.
double IdleFrameNsPerObject(int objects, int frames) {
  engine::Engine eng;
  eng.SetClock(std::make_unique<engine::FixedClock>(1.0f / 60));
  for (int i = 0; i < objects; ++i) eng.GetScene().CreateObject("o" + std::to_string(i))->AddComponent<Ticker>();
  eng.Run(60);  // warm up
  auto start = Clock::now();
  eng.Run(frames);
  return SecondsSince(start) * 1e9 / frames / objects;
}

// The same loop with no objects added, giving the part of a frame that does not depend on them.
double EmptyFrameUs(int frames) {
  engine::Engine eng;
  eng.SetClock(std::make_unique<engine::FixedClock>(1.0f / 60));
  eng.Run(60);
  auto start = Clock::now();
  eng.Run(frames);
  return SecondsSince(start) * 1e6 / frames;
}

// Clearing the folder first keeps leftovers of an interrupted run out of the figure. Each write
// stores a new value, and Close comes after the timing but before its folder is deleted.
double SettingsWriteUs(int writes) {
  auto dir = std::filesystem::temp_directory_path() / "quillo-bench-core";
  std::filesystem::remove_all(dir);
  engine::SettingsStore& store = engine::SettingsStore::Get();
  store.Open((dir / "settings.db").string());
  auto start = Clock::now();
  for (int i = 0; i < writes; ++i) store.SetInt("MyMoney", i);
  double us = SecondsSince(start) * 1e6 / writes;
  store.Close();
  std::filesystem::remove_all(dir);
  return us;
}

}  // namespace

int main() {
  engine::Log::SetStderrLevel(engine::LogLevel::Warning);
  std::printf("frame_ns_per_object=%.1f\n", IdleFrameNsPerObject(1000, 3000));
  std::printf("empty_frame_us=%.2f\n", EmptyFrameUs(3000));
  std::printf("settings_write_us=%.1f\n", SettingsWriteUs(500));
  return 0;
}
