// bench_level: the game's levels played headless, game logic and physics, no rendering.
//   realtime_factor=  simulated seconds per wall second over repeated launches on a full map
//                     (Map21, 47 balloons, walls and a velocity zone) until each level ends
//   peak_rss_mb=      peak resident memory of this process after one designed launch on
//                     each of the 28 maps
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/levels/level_layout.h"
#include "tools/levels/level_runner.h"

using namespace quillo::levels;

namespace {
double PeakRssMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return -1;
}
}  // namespace

int main() {
  std::string error;
  std::vector<Layout> layouts = ReadLayouts(QUILLO_LEVELS_LAYOUTS, error);
  if (layouts.size() != 28) {
    std::fprintf(stderr, "bench_level: %s\n", error.c_str());
    return 1;
  }
  LevelRunner runner({.content = DefaultContent()});
  if (!runner.Ok()) return 1;

  for (const Layout& l : layouts) runner.Play(l.map - 1, l.launch, 1);
  double rss = PeakRssMb();

  const Layout& full = layouts[20];
  const int launches = 40;
  double simStart = runner.SimulatedSeconds();
  auto start = std::chrono::steady_clock::now();
  int ends = 0;
  for (int i = 0; i < launches; ++i) ends += runner.Play(full.map - 1, full.launch, 1 + i % 5).end == LevelEnd::ThreeStars;
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double simulated = runner.SimulatedSeconds() - simStart;

  std::printf("launches=%d\nthree_star_launches=%d\nsimulated_seconds=%.2f\nwall_seconds=%.3f\n", launches, ends, simulated, wall);
  std::printf("realtime_factor=%.0f\npeak_rss_mb=%.1f\n", simulated / wall, rss);
  return 0;
}
