// bench_level: the game's levels played headless, game logic and physics, no rendering.
//   realtime_factor=  simulated seconds per wall second over 40 launches on a full map (Map21,
//                     a field of balloons between walls, a velocity zone) until each level
//                     ends; the best of 7 rounds, since one round lasts only about 0.1 s and a
//                     shared machine's stalls would otherwise decide the figure
//   realtime_factor_median= the same, the median round
//   peak_rss_mb=      peak resident memory of this process after one designed launch on
//                     each of the 28 maps
//   allocs_per_frame= heap allocations per steady flight frame of those launches: a frame in
//                     which no object came, went, moved in the hierarchy or switched on or
//                     off (a pop or an effect does; the saw flying on does not), and which did
//                     not end the level (the third star stops the saw and the hub)
//   allocs_per_flight_frame= the same over every flight frame, pops, effects and ends included
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "tools/levels/level_layout.h"
#include "tools/levels/level_runner.h"

using namespace quillo::levels;

// Every allocation of the process is counted (single-threaded game loop; other threads, if
// any, would only add to the count).
namespace {
unsigned long long g_allocations = 0;
}
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Allocations over flight frames, all of them and the steady ones.
struct FrameAllocations {
  unsigned long long atStart = 0, all = 0, steady = 0;
  uint64_t hierarchy = 0;
  long frames = 0, steadyFrames = 0;
  bool counting = false;
  void Before() {
    hierarchy = engine::Scene::HierarchyVersion();
    atStart = g_allocations;
  }
  void After(bool last) {
    if (!counting) return;
    unsigned long long n = g_allocations - atStart;
    all += n;
    ++frames;
    if (last || engine::Scene::HierarchyVersion() != hierarchy) return;
    steady += n;
    ++steadyFrames;
  }
};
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
  FrameAllocations allocations;
  LevelRunner runner({.content = DefaultContent(),
                      .beforeFlightFrame = [&] { allocations.Before(); },
                      .afterFlightFrame = [&](bool last) { allocations.After(last); }});
  if (!runner.Ok()) return 1;

  for (const Layout& l : layouts) runner.Play(l.map - 1, l.launch, 1);
  double rss = PeakRssMb();

  const Layout& full = layouts[20];
  const int launches = 40, rounds = 7;
  allocations.counting = true;
  std::vector<double> factors;
  double simulated = 0, wall = 0;
  int ends = 0;
  for (int round = 0; round < rounds; ++round) {
    double simStart = runner.SimulatedSeconds();
    auto start = std::chrono::steady_clock::now();
    ends = 0;
    for (int i = 0; i < launches; ++i) ends += runner.Play(full.map - 1, full.launch, 1 + i % 5).end == LevelEnd::ThreeStars;
    double w = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double s = runner.SimulatedSeconds() - simStart;
    if (factors.empty() || s / w > simulated / wall) simulated = s, wall = w;
    factors.push_back(s / w);
  }
  std::sort(factors.begin(), factors.end());

  std::printf("launches=%d\nthree_star_launches=%d\nsimulated_seconds=%.2f\nwall_seconds=%.3f\n", launches, ends, simulated, wall);
  std::printf("realtime_factor=%.0f\nrealtime_factor_median=%.0f\npeak_rss_mb=%.1f\n", simulated / wall, factors[rounds / 2], rss);
  std::printf("steady_flight_frames=%ld\nflight_frames=%ld\n", allocations.steadyFrames, allocations.frames);
  std::printf("allocs_per_frame=%.3f\n", allocations.steadyFrames ? double(allocations.steady) / double(allocations.steadyFrames) : 0.0);
  std::printf("allocs_per_flight_frame=%.2f\n", allocations.frames ? double(allocations.all) / double(allocations.frames) : 0.0);
  return 0;
}
