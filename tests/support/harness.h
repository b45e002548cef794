#pragma once
// The headless harness: an engine with a fixed frame time, no window, captured log lines
// and a temporary data folder that is removed afterwards.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace quillo::test {

struct LogLine {
  std::string message;
  std::string stackTrace;
  engine::LogLevel level;
};

class Harness {
 public:
  explicit Harness(float frameSeconds = 1.0f / 60);
  ~Harness();

  engine::Engine& Engine() { return engine_; }
  engine::Scene& Scene() { return engine_.GetScene(); }
  const std::filesystem::path& DataDir() const { return dataDir_; }

  // Points the engine at a content folder of test fixtures (holding Resources/ and Scenes/).
  void UseContent(const std::filesystem::path& root);

  // Adds the input server with a scripted pointer (once) and returns the script.
  engine::ScriptedPointer& Pointer();

  void Frames(int n);
  // Runs whole frames until at least this much frame time has passed.
  void Seconds(float seconds);
  // Runs frames until the condition holds, pausing briefly between them so that loopback
  // servers and file reads get real time; false when the wall-clock limit passes first.
  bool FramesUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(10));

  const std::vector<LogLine>& Logs() const { return logs_; }
  // Lines at this level (or any level) whose message contains the text.
  int Count(engine::LogLevel level, std::string_view text = {}) const;
  bool Logged(std::string_view text) const;
  void ClearLogs() { logs_.clear(); }

 private:
  std::filesystem::path dataDir_;
  engine::Engine engine_;
  std::vector<LogLine> logs_;
  int subscription_ = 0;
  engine::ScriptedPointer* pointer_ = nullptr;
  float frameSeconds_;
};

}  // namespace quillo::test
