#include "tools/levels/level_runner.h"

#include <cmath>
#include <cstdlib>
#include <random>

#include "engine/core/app_paths.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/settings_store.h"
#include "game/frame/main_manager.h"
#include "game/play/balloon.h"
#include "game/play/balloon_handler.h"
#include "game/play/balloons_one_level.h"
#include "game/play/saw_ctl_handler.h"
#include "game/play/saw_tooth.h"
#include "engine/setup/setup.h"
#include "game/game_components.h"

namespace quillo::levels {
namespace fs = std::filesystem;
using engine::Vec2;
using engine::Vec3;
using proQuillo::MainManager;
using proQuillo::SawToothState;

namespace {
constexpr float kFrame = 1.0f / 60;       // the game asks for 60 frames a second
constexpr int kDragFrames = 4;            // frames the pull takes, after the press frame
const Vec3 kPress{270, 560, 0};           // where the finger goes down (pixels); any spot works
constexpr float kPixelsPerUnit = 200;     // an empty-screen pull moves the saw 1/200 unit a pixel
constexpr float kLongPressLead = 0.2f;    // a hold acts as a long press after this long
constexpr float kRestSpeed = 0.05f;       // slower than this for kRestSeconds: at rest
constexpr float kRestSeconds = 1;
constexpr int64_t kPhaseFrames = 6;       // 6 frames of 1/60 s are 5 physics steps

fs::path MakeTempDir() {
  std::random_device rd;
  fs::path dir = fs::temp_directory_path() / ("quillo-levels-" + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(dir);
  return dir;
}

int Popped(const proQuillo::BalloonsOneLevel* tracker) {
  if (!tracker || !tracker->m_lisBall) return 0;
  int n = 0;
  for (const auto& b : *tracker->m_lisBall)
    if (b && !b->GetBSelfActive()) ++n;
  return n;
}
}  // namespace

const char* LevelEndName(LevelEnd end) {
  switch (end) {
    case LevelEnd::ThreeStars: return "three-stars";
    case LevelEnd::OutOfView: return "out-of-view";
    case LevelEnd::AtRest: return "at-rest";
    case LevelEnd::TimedOut: return "timed-out";
    case LevelEnd::NoLaunch: return "no-launch";
  }
  return "?";
}

fs::path DefaultContent() { return engine::AppPaths::Get().ContentRoot(); }

LevelRunner::LevelRunner(RunnerOptions options) : options_(std::move(options)), dataDir_(MakeTempDir()) {
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  engine::AppPaths::Get().SetDataFolder(dataDir_.string());
  if (!engine::SettingsStore::Get().Open((dataDir_ / "settings.db").string())) return;

  engine::RegisterStandardComponents();
  proQuillo::RegisterGameComponents();
  engine_ = std::make_unique<engine::Engine>();
  engine_->SetClock(std::make_unique<engine::FixedClock>(kFrame));
  engine_->GetTemplates().SetContentRoot(options_.content);
  engine::AddStandardServers(*engine_, {.window = false, .sound = false});
  if (!engine_->LoadSceneNow("MainScene")) return;
  Frame();  // the entry component starts the game
  engine_->SetTargetFrameRate(0);  // no waiting between frames: simulated time only
  ok_ = MainManager::Instance().SC && MainManager::Instance().SC->m_sawTooth;
  if (!ok_) engine::Log::Error("quillo-levels: the main scene started without a saw");
}

LevelRunner::~LevelRunner() {
  engine_.reset();
  engine::SettingsStore::Get().Close();
  std::error_code ec;
  fs::remove_all(dataDir_, ec);
}

void LevelRunner::Frame() {
  engine_->Frame();
  ++frames_;
  simulated_ += kFrame;
}

void LevelRunner::ReloadMaps() {
  if (engine_) engine_->GetTemplates().Clear();
}

LaunchResult LevelRunner::Play(int mapIndex, const Launch& launch, std::uint32_t seed) {
  LaunchResult r;
  if (!ok_) return r;
  MainManager& hub = MainManager::Instance();
  engine::Random::Global().Seed(seed);
  hub.SetLevel(mapIndex);
  hub.BInPanelMain(true);  // the in-level panel is open
  Frame();

  // Frames of 1/60 s meet physics steps of 0.02 s in a pattern that repeats every six
  // frames; where in it the release falls shifts the whole flight by up to a step. The seed
  // picks that place too, so that a launch and a seed replay the same way whatever ran before.
  while (frames_ % kPhaseFrames != static_cast<int64_t>(seed % kPhaseFrames)) Frame();

  proQuillo::SawTooth& saw = *hub.SC->m_sawTooth;
  const proQuillo::BalloonsOneLevel* tracker = hub.BH->m_balloons.get();
  r.balloons = tracker ? tracker->m_curCount : 0;
  rest_ = saw.m_vecInitPos;
  view_ = {saw.m_vecPos1.x, saw.m_vecPos1.y, saw.m_vecPos4.x, saw.m_vecPos4.y};

  // Press anywhere, pull in even steps over a few frames, release: the pointer handler's calls.
  Vec3 drag(launch.pull.x * kPixelsPerUnit, launch.pull.y * kPixelsPerUnit, 0);
  hub.GetMouseDown(kPress);
  hub.GetDragPos(kPress);
  Frame();
  for (int k = 1; k <= kDragFrames; ++k) {
    hub.GetDragPos(kPress + drag * (static_cast<float>(k) / kDragFrames));
    Frame();
  }
  hub.GetMouseUpPos(kPress + drag);
  if (saw.m_curState != SawToothState::Moving) {
    r.end = LevelEnd::NoLaunch;
    return r;
  }

  enum class Hold { None, Held, LongPressed, Done } hold = launch.longPress ? Hold::None : Hold::Done;
  float t = 0, still = 0;
  int popped = 0, now = 0;
  uint64_t counted = 0;  // the hierarchy as `now` was counted: a pop switches a balloon off
  while (true) {
    // The second hold: pressed kLongPressLead before the long press is due, released once it acted.
    if (hold == Hold::None && t + 1e-4f >= *launch.longPress - kLongPressLead) {
      hub.GetMouseDown(kPress);
      hold = Hold::Held;
    }
    if (hold == Hold::Held) {
      hub.GetDragPos(kPress);
      if (t + 1e-4f >= *launch.longPress) {
        hub.GetOnLongPress();
        hold = Hold::LongPressed;
      }
    } else if (hold == Hold::LongPressed) {
      hub.GetMouseUpPos(kPress);
      hold = Hold::Done;
      r.longPressFrame = static_cast<int>(r.path.size()) - 1;
    }
    if (options_.beforeFlightFrame) options_.beforeFlightFrame();
    Frame();
    t += kFrame;
    Vec3 pos = saw.m_tran->GetPosition();
    if (options_.recordPath) r.path.push_back(pos);
    if (engine::Scene::HierarchyVersion() != counted) {
      now = Popped(tracker);
      counted = engine::Scene::HierarchyVersion();
    }
    for (; popped < now; ++popped) r.popFrames.push_back(static_cast<int>(r.path.size()) - 1);
    int star = static_cast<int>(hub.BH->GetCurStarLevel());
    if (star > r.bestStars) r.bestStars = star;
    r.stars = star;
    still = saw.m_rig->GetVelocity().Magnitude() < kRestSpeed ? still + kFrame : 0;
    std::optional<LevelEnd> end;
    if (star == 3) end = LevelEnd::ThreeStars;
    else if (saw.m_curState == SawToothState::Stop) end = LevelEnd::OutOfView;
    else if (still >= kRestSeconds) end = LevelEnd::AtRest;
    else if (t >= options_.maxSeconds) end = LevelEnd::TimedOut;
    if (options_.afterFlightFrame) options_.afterFlightFrame(end.has_value());
    if (end) {
      r.end = *end;
      break;
    }
  }
  r.pops = Popped(tracker);
  r.seconds = t;
  // The result panels a level end opens are not this tool's business: stop the saw so the
  // next launch starts from a quiet scene.
  hub.SawToothStopMove();
  return r;
}

}  // namespace quillo::levels
