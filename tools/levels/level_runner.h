#pragma once
// LevelRunner: the real game, headless, for playing one launch on one map at a time.
//
// It builds an engine with the game's servers (no window, silent audio, a fixed 1/60 s frame),
// opens the main scene so that its entry component starts the game as on a phone, and then
// plays levels through the hub: MainManager::SetLevel builds the map, the in-level flag is
// set, and the pull, the release and the long press reach the saw through the hub's pointer
// calls, frame by frame, as the pointer handler would send them. Stars are the balloon
// tracker's; the level ends when three stars stop the saw, when the saw leaves the view, or,
// as the player sees it, when the saw comes to rest (or keeps flying) inside the view.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace engine {
class Engine;
}

namespace quillo::levels {

// One throw: where the player drags the saw to (world units from its rest position; the saw
// flies the other way) and, optionally, a long press held from this many seconds after the
// release (it acts 0.2 s into the hold).
struct Launch {
  engine::Vec2 pull;
  std::optional<float> longPress;
};

enum class LevelEnd {
  ThreeStars,  // the third threshold was reached and the saw stopped
  OutOfView,   // the saw left the view; the level ends by its star level
  AtRest,      // the saw stopped moving inside the view: the player is stuck
  TimedOut,    // still flying inside the view after the time limit: stuck as well
  NoLaunch,    // the pull was too short to launch
};
const char* LevelEndName(LevelEnd end);

struct LaunchResult {
  int balloons = 0;       // balloons of the map
  int pops = 0;           // popped when the level ended
  int stars = -1;         // the tracker's star level when it ended (-1: none reached)
  int bestStars = -1;     // the highest star level reported during the flight
  LevelEnd end = LevelEnd::NoLaunch;
  float seconds = 0;      // simulated flight time from the release
  std::vector<engine::Vec3> path;     // saw position after every frame from the release
  std::vector<int> popFrames;         // for each pop, the path index at which it was seen
  int longPressFrame = -1;            // path index at which the long press had acted
};

struct RunnerOptions {
  std::filesystem::path content;  // the content folder (holds Resources/ and Scenes/)
  float maxSeconds = 20;          // a flight still in view after this is stuck
  bool recordPath = false;
  // Called just before and just after each frame of a flight (from the release to the
  // level's end), for benchmarks that look inside frames; last: the frame ended the level.
  std::function<void()> beforeFlightFrame{};
  std::function<void(bool last)> afterFlightFrame{};
};

class LevelRunner {
 public:
  explicit LevelRunner(RunnerOptions options);
  ~LevelRunner();
  LevelRunner(const LevelRunner&) = delete;
  LevelRunner& operator=(const LevelRunner&) = delete;

  // False when the main scene did not start (the log says why).
  bool Ok() const { return ok_; }
  // Plays one launch on the map of this index (0..27) with the bounce turns drawn from seed.
  LaunchResult Play(int mapIndex, const Launch& launch, std::uint32_t seed);
  // Forgets loaded map templates, so that a rewritten map file is read again.
  void ReloadMaps();
  // Simulated seconds run so far (frames times the frame time).
  double SimulatedSeconds() const { return simulated_; }
  void SetRecordPath(bool on) { options_.recordPath = on; }
  bool RecordsPath() const { return options_.recordPath; }
  // Runs frames with nothing pressed (lets the UI lay itself out).
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The view's corners at z = 0 for the map last played (left, bottom, right, top).
  engine::Vec4 View() const { return view_; }
  engine::Vec3 RestPosition() const { return rest_; }

 private:
  void Frame();

  RunnerOptions options_;
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Engine> engine_;
  bool ok_ = false;
  double simulated_ = 0;
  int64_t frames_ = 0;  // frames run by this engine
  engine::Vec4 view_;
  engine::Vec3 rest_;
};

// The content folder this build reads by default.
std::filesystem::path DefaultContent();

}  // namespace quillo::levels
