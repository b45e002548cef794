// Frame time of a level-sized scene in a real 540 x 1124 window (run under Xvfb for
// llvmpipe): 30 walls, 50 balloons, 30 preview dots, a saw with a trail and two looping
// particle bursts. Splits each frame into the time spent in our code (frame loop and issuing
// GL work) and the rest: the driver's draw calls (llvmpipe shades vertices there, on our
// thread), waiting for the GPU and the swap. Then the same window runs a floor: frames that
// only clear and present (the level's objects switched off), so that frame_ratio= compares
// the level's frame with what any frame costs on this machine in this run. Prints name=value
// lines; draw_calls= is the renderer's count for one frame of the level.
//   bench_render [--frames N] [--screenshot FILE.png]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/render.h"

namespace {

using Clock = std::chrono::steady_clock;

engine::SceneObject* Shape(engine::Scene& s, const char* mesh, engine::Vec3 pos, engine::Vec3 scale, engine::Color c) {
  engine::SceneObject* o = s.CreateObject(mesh);
  o->GetTransform().SetPosition(pos);
  o->GetTransform().SetLocalScale(scale);
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->meshName = mesh;
  r->color = c;
  return o;
}

void BuildLevel(engine::Scene& s) {
  engine::SceneObject* cam = s.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition({0, 0, -10});
  auto* c = cam->AddComponent<engine::Camera>();
  c->clearFlags = static_cast<int>(engine::CameraClearFlags::SolidColor);
  c->backgroundColor = engine::Color(0.55f, 0.78f, 0.95f);
  for (int i = 0; i < 30; ++i) {
    float y = -8 + static_cast<float>(i % 10) * 1.7f, x = (i / 10 - 1) * 3.2f;
    Shape(s, "Cube", {x, y, 0}, {1.6f, 0.25f, 1}, engine::Color(0.4f, 0.3f, 0.25f));
  }
  for (int i = 0; i < 50; ++i) {
    float x = -2.2f + static_cast<float>(i % 10) * 0.5f, y = 1 + static_cast<float>(i / 10) * 0.7f;
    Shape(s, "Sphere", {x, y, 0}, {0.45f, 0.55f, 0.45f}, engine::Color(0.95f, 0.3f, 0.4f));
  }
  for (int i = 0; i < 30; ++i)
    Shape(s, "Sphere", {-2 + 0.13f * static_cast<float>(i), -3 + 0.02f * static_cast<float>(i * i) * 0.3f, 0}, {0.08f, 0.08f, 0.08f},
          engine::Color(1, 1, 1));
  engine::SceneObject* saw = Shape(s, "SawBlade", {-2, -4, 0}, {0.6f, 0.6f, 0.6f}, engine::Color(0.8f, 0.8f, 0.85f));
  saw->SetName("SawTooth");
  auto* trail = saw->AddComponent<engine::TrailRenderer>();
  trail->time = 0.4f;
  trail->startWidth = 0.3f;
  for (engine::Vec3 at : {engine::Vec3(-1, 2, -0.5f), engine::Vec3(1.5f, 3, -0.5f)}) {
    engine::SceneObject* o = s.CreateObject("Burst");
    o->GetTransform().SetPosition(at);
    auto* fx = o->AddComponent<engine::ParticleEffect>();
    fx->loop = true;
    fx->burst = 40;
    fx->duration = 0.6f;
    fx->colorStart = engine::Color(1, 0.9f, 0.2f);
    fx->Play();
  }
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 300;
  std::string screenshot;
  for (int i = 1; i + 1 < argc; ++i) {
    if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--screenshot")) screenshot = argv[i + 1];
  }
  engine::Random::Global().Seed(1);  // the same particles every run: screenshots compare
  engine::Engine eng;
  eng.SetClock(std::make_unique<engine::FixedClock>(1.0f / 60));
  auto& window = eng.AddServer<engine::Window>(engine::WindowOptions{.finishBeforePresent = true});
  if (!window.IsOpen()) {
    std::fprintf(stderr, "bench_render: no window (run under xvfb-run)\n");
    return 1;
  }
  BuildLevel(eng.GetScene());
  engine::SceneObject* saw = eng.GetScene().Find("SawTooth");
  auto step = [&](int f) {
    float t = static_cast<float>(f) / 60;
    saw->GetTransform().SetPosition({-2 + 2 * std::sin(t * 2), -4 + 2.5f * std::cos(t * 3), 0});
    saw->GetTransform().SetEulerAngles({0, 0, t * 720});
    eng.Frame();
  };
  for (int f = 0; f < 30; ++f) step(f);  // warm up: uploads, caches
  int drawCalls = window.LastFrameTimes().drawCalls;
  // Best of a few rounds of each, alternated, so that neither gets the quieter moment of a
  // busy machine.
  constexpr int kRounds = 3;
  double total = 1e30, present = 0, draw = 0, driver = 0, floor = 1e30;
  auto floorRound = [&] {
    std::vector<engine::SceneObject*> roots = eng.GetScene().Roots();
    for (engine::SceneObject* r : roots)
      if (r->GetName() != "Main Camera") r->SetActive(false);
    eng.Frame();
    double sum = 0;
    for (int f = 0; f < frames; ++f) {
      auto start = Clock::now();
      eng.Frame();
      sum += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    for (engine::SceneObject* r : roots) r->SetActive(true);
    floor = std::min(floor, sum);
  };
  for (int round = 0; round < kRounds; ++round) {
    if (!screenshot.empty() && round == kRounds - 1) step(0);
    double sum = 0, p = 0, d = 0, dr = 0;
    for (int f = 0; f < frames; ++f) {
      auto start = Clock::now();
      step(30 + f);
      sum += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      p += window.LastFrameTimes().presentMs;
      d += window.LastFrameTimes().drawMs;
      dr += window.LastFrameTimes().driverMs;
    }
    if (sum < total) total = sum, present = p, draw = d, driver = dr;
    if (!screenshot.empty() && round == kRounds - 1) window.Screenshot(screenshot);
    floorRound();
  }
  double n = frames;
  std::printf("frames=%d\n", frames);
  std::printf("width=%d\nheight=%d\n", window.DrawableWidth(), window.DrawableHeight());
  // Ours: the frame loop and the renderer, without the driver's draw calls and the swap.
  std::printf("cpu_ms_per_frame=%.3f\n", (total - present - driver) / n);
  std::printf("draw_ms_per_frame=%.3f\n", draw / n);
  std::printf("driver_draw_calls_ms_per_frame=%.3f\n", driver / n);
  std::printf("gpu_and_swap_ms_per_frame=%.3f\n", present / n);
  std::printf("frame_ms=%.3f\n", total / n);
  std::printf("draw_calls=%d\n", drawCalls);
  std::printf("floor_ms=%.3f\n", floor / n);
  std::printf("frame_ratio=%.2f\n", total / floor);
  return 0;
}
