// The soak: the game plays thousands of levels by itself. Memory must stay flat (the growth
// between a short and a long run, per level played) and the log bounded by its rotation.
// Long: labelled "stress" (./test.sh --stress).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"

namespace {
namespace fs = std::filesystem;

constexpr int kShortLevels = 300;
constexpr int kLongLevels = 3000;
constexpr double kMaxGrowthKbPerLevel = 0.05;

struct AutoplayRun {
  fs::path data;
  pid_t pid = -1;
  int status = -1;
  long peakKb = 0;  // the child's peak resident set
};

// Starts quillo --autoplay in its own data folder, its output to data/out.txt.
AutoplayRun Start(int levels) {
  AutoplayRun run;
  run.data = fs::temp_directory_path() / ("quillo-soak-" + std::to_string(levels) + "-" + std::to_string(getpid()));
  fs::remove_all(run.data);
  fs::create_directories(run.data);
  const std::string out = (run.data / "out.txt").string();
  const std::string data = run.data.string();
  const std::string count = std::to_string(levels);
  run.pid = fork();
  if (run.pid == 0) {
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    execl(QUILLO_EXE, QUILLO_EXE, "--headless", "--seed", "3", "--data-dir", data.c_str(), "--autoplay", count.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return run;
}

void Wait(AutoplayRun& run) {
  rusage usage{};
  wait4(run.pid, &run.status, 0, &usage);
  run.peakKb = usage.ru_maxrss;
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Soak, ThreeThousandLevelsKeepMemoryFlatAndTheLogBounded) {
  AutoplayRun shortRun = Start(kShortLevels);
  AutoplayRun longRun = Start(kLongLevels);
  Wait(shortRun);
  Wait(longRun);
  for (const AutoplayRun* run : {&shortRun, &longRun}) {
    ASSERT_TRUE(WIFEXITED(run->status) && WEXITSTATUS(run->status) == 0) << Contents(run->data / "out.txt").substr(0, 2000);
  }
  const std::string summary = "autoplay: " + std::to_string(kLongLevels) + " levels";
  EXPECT_NE(Contents(longRun.data / "out.txt").find(summary), std::string::npos);

  const double growth = double(longRun.peakKb - shortRun.peakKb) / (kLongLevels - kShortLevels);
  std::printf("soak: peak %ld KB after %d levels, %ld KB after %d levels: %.4f KB a level\n", shortRun.peakKb,
              kShortLevels, longRun.peakKb, kLongLevels, growth);
  EXPECT_LT(growth, kMaxGrowthKbPerLevel);

  // The log rotated and stays within its files.
  const engine::LogRotation rotation;
  std::uintmax_t logBytes = 0;
  int logFiles = 0;
  for (const auto& entry : fs::directory_iterator(longRun.data)) {
    if (!entry.path().filename().string().starts_with("quillo.log")) continue;
    ++logFiles;
    logBytes += entry.file_size();
  }
  std::printf("soak: log %ju bytes in %d files\n", logBytes, logFiles);
  EXPECT_TRUE(fs::exists(longRun.data / "quillo.log.1"));
  EXPECT_LE(logFiles, rotation.keptFiles + 1);
  EXPECT_LE(logBytes, std::uintmax_t(rotation.maxBytes) * (rotation.keptFiles + 1) + 64 * 1024);
  fs::remove_all(shortRun.data);
  fs::remove_all(longRun.data);
}

}  // namespace
