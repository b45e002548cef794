// The soak: the game plays thousands of levels by itself. Memory must stay flat (the slope of
// the resident set over the levels played, sampled 20 times a second after a warm-up) and
// the log bounded by its rotation. Long: labelled "stress" (./test.sh --stress).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace {
namespace fs = std::filesystem;

constexpr int kLevels = 3000;
constexpr int kWarmUpLevels = 300;  // caches and pools fill during the first levels
constexpr double kMaxGrowthKbPerLevel = 0.05;

// Starts quillo --autoplay in its own data folder, its output to data/out.txt.
pid_t Start(const fs::path& data, int levels) {
  const std::string out = (data / "out.txt").string();
  const std::string count = std::to_string(levels);
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    execl(QUILLO_EXE, QUILLO_EXE, "--headless", "--seed", "3", "--data-dir", data.c_str(), "--autoplay", count.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// The resident set of a running process, in KB; 0 once it is gone.
long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  return 0;
}

// Levels finished so far: autoplay prints one "level=" line each.
int LevelsPlayed(const fs::path& out) {
  std::ifstream in(out);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) n += line.starts_with("level=");
  return n;
}

// Least-squares slope of y over x.
double Slope(const std::vector<std::pair<double, double>>& points) {
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (auto [x, y] : points) {
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const double n = static_cast<double>(points.size());
  return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Soak, ThreeThousandLevelsKeepMemoryFlatAndTheLogBounded) {
  const fs::path data = fs::temp_directory_path() / ("quillo-soak-" + std::to_string(getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  const pid_t pid = Start(data, kLevels);
  std::vector<std::pair<double, double>> samples;  // (levels played, resident KB)
  int status = -1;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    const long rss = ResidentKb(pid);
    const int levels = LevelsPlayed(data / "out.txt");
    if (rss > 0 && levels >= kWarmUpLevels) samples.emplace_back(levels, rss);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const std::string out = Contents(data / "out.txt");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out.substr(0, 2000);
  EXPECT_NE(out.find("autoplay: " + std::to_string(kLevels) + " levels"), std::string::npos);

  ASSERT_GE(samples.size(), 20u);
  const double growth = Slope(samples);
  std::printf("soak: %zu samples of the resident set from level %d to %d (%.0f KB to %.0f KB): %.4f KB a level\n",
              samples.size(), kWarmUpLevels, kLevels, samples.front().second, samples.back().second, growth);
  EXPECT_LT(growth, kMaxGrowthKbPerLevel);

  // The log stays within its rotated files (the rotation itself is tested with the log).
  const engine::LogRotation rotation;
  std::uintmax_t logBytes = 0;
  int logFiles = 0;
  for (const auto& entry : fs::directory_iterator(data)) {
    if (!entry.path().filename().string().starts_with("quillo.log")) continue;
    ++logFiles;
    logBytes += entry.file_size();
  }
  std::printf("soak: log %ju bytes in %d files\n", logBytes, logFiles);
  EXPECT_LE(logFiles, rotation.keptFiles + 1);
  EXPECT_LE(logBytes, std::uintmax_t(rotation.maxBytes) * (rotation.keptFiles + 1) + 64 * 1024);
  fs::remove_all(data);
}

}  // namespace
