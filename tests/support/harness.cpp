/*
 * Runs an engine by hand, frame by frame on a fixed clock, and collects its log lines for a test
 * to search. Waiting is either in frame time (Frames, Seconds) or bounded by real time
 * (FramesUntil).
 */
#include "harness.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <thread>

namespace quillo::test {
namespace fs = std::filesystem;

namespace {
fs::path MakeTempDir() {
  std::random_device rd;
  // Two random numbers in the name keep test processes that run side by side apart.
  fs::path dir = fs::temp_directory_path() / ("quillo-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
  fs::create_directories(dir);
  return dir;
}
}  // namespace

Harness::Harness(float frameSeconds) : dataDir_(MakeTempDir()), frameSeconds_(frameSeconds) {
  engine_.SetClock(std::make_unique<engine::FixedClock>(frameSeconds));
  engine_.SetTargetFrameRate(0);
  // The callback holds this, so the destructor has to unsubscribe before logs_ goes away.
  subscription_ = engine::Log::Subscribe([this](const std::string& m, const std::string& t, engine::LogLevel l) {
    logs_.push_back({m, t, l});
  });
  engine::Log::SetStderrLevel(engine::LogLevel::Warning);
}

Harness::~Harness() {
  engine::Log::Unsubscribe(subscription_);
  // With an error code, a folder that cannot be removed does not throw out of the destructor.
  std::error_code ec;
  fs::remove_all(dataDir_, ec);
}

void Harness::UseContent(const fs::path& root) { engine_.GetTemplates().SetContentRoot(root); }

engine::ScriptedPointer& Harness::Pointer() {
  if (!pointer_) {
    auto device = std::make_unique<engine::ScriptedPointer>();
    // The input server takes ownership below; this plain pointer is kept to reach the script.
    pointer_ = device.get();
    engine::Input* input = engine_.GetServer<engine::Input>();
    if (!input) input = &engine_.AddServer<engine::Input>();
    input->SetDevice(std::move(device));
  }
  return *pointer_;
}

void Harness::Frames(int n) {
  for (int i = 0; i < n; ++i) engine_.Frame();
}

void Harness::Seconds(float seconds) {
  // The small subtraction absorbs float rounding, so half a second at 1/60 gives 30 frames, not
  // 31.
  int frames = static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-4f));
  Frames(frames);
}

bool Harness::FramesUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    // The condition is tested first, so one that already holds returns true without running a
    // frame.
    if (std::chrono::steady_clock::now() > end) return false;
    Frames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

int Harness::Count(engine::LogLevel level, std::string_view text) const {
  int n = 0;
  for (auto& l : logs_)
    if (l.level == level && (text.empty() || l.message.find(text) != std::string::npos)) ++n;
  return n;
}

bool Harness::Logged(std::string_view text) const {
  for (auto& l : logs_)
    if (l.message.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace quillo::test
