/*
 * Runs the game frame by frame: starts, fixed physics steps, frame hooks, routines, late hooks,
 * rendering, then deferred destroys, with the servers called at set points in between. A scene
 * asked for with LoadScene is only noted by name and replaces the current one after the last step,
 * so the hook that asked finishes its frame in the old scene.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <filesystem>

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

Engine::Engine()
    : templates_(std::make_unique<Templates>(this)),
      scene_(std::make_unique<Scene>("(empty)", this)),
      clock_(std::make_unique<RealClock>()),
      previous_(g_current) {
  // Set after the members are built, so Current() still gives the previous engine while the
  // templates and the first scene are constructed.
  g_current = this;
  Time::Reset();
}

Engine::~Engine() {
  // Routines, scene and templates go while the servers still exist, so destroy hooks can still
  // reach them through GetServer.
  routines_.Clear();
  scene_.reset();
  templates_.reset();
  renderOrder_.clear();
  closing_ = true;
  serverKinds_.clear();
  servers_.clear();
  if (g_current == this) g_current = previous_;
}

bool Engine::LoadScene(const std::string& name) {
  if (!std::filesystem::exists(templates_->ContentRoot() / "Scenes" / (name + ".json"))) {
    Log::Error("LoadScene: no scene named '" + name + "'");
    return false;
  }
  pendingScene_ = name;
  return true;
}

bool Engine::LoadSceneNow(const std::string& name) {
  // Built before anything is touched: a broken file leaves the current scene running.
  std::optional<std::vector<ObjectTree>> trees = templates_->BuildScene(name);
  if (!trees) return false;
  auto next = std::make_unique<Scene>(name, this);
  // Kept objects must leave before DestroyAll, or they would be destroyed with the old scene.
  scene_->MoveSurvivorsTo(*next);
  std::unique_ptr<Scene> old = std::move(scene_);
  scene_ = std::move(next);
  old->DestroyAll();
  old.reset();
  for (auto& s : servers_) s->OnSceneLoaded();
  scene_->AdoptAll(std::move(*trees));
  return true;
}

void Engine::SwitchScene() {
  // Emptied before loading, so a LoadScene call made during the switch stays pending for the next
  // frame.
  std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  LoadSceneNow(name);
}

void Engine::PhysicsSteps(float scaledDelta) {
  // Time short of a full step carries over: 0.05 s on an empty accumulator runs two 0.02 s steps
  // and leaves 0.01.
  fixedAccumulator_ += scaledDelta;
  // A tiny tolerance keeps 0.02 s frames from losing a step to rounding.
  while (fixedAccumulator_ >= Time::kFixedDeltaTime - 1e-6f) {
    fixedAccumulator_ -= Time::kFixedDeltaTime;
    Time::SetInPhysicsStep(true);
    Time::AdvanceFixed();
    scene_->RunPhysicsStepHooks();
    for (auto& s : servers_) s->Simulate(Time::kFixedDeltaTime);
    Time::SetInPhysicsStep(false);
  }
  // The tolerance can let a step take slightly more than was there; that tiny debt is dropped.
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void Engine::AddToRenderOrder(EngineServer* server) {
  // upper_bound inserts behind equal values, which keeps ties in added order.
  auto at = std::upper_bound(renderOrder_.begin(), renderOrder_.end(), server,
                             [](EngineServer* a, EngineServer* b) { return a->RenderOrder() < b->RenderOrder(); });
  renderOrder_.insert(at, server);
}

void Engine::RenderServers() {
  for (EngineServer* s : renderOrder_) s->Render();
}

void Engine::Frame() { Frame(clock_->NextFrame(targetFrameRate_)); }

void Engine::Frame(float seconds) {
  float dt = std::clamp(seconds, 0.0f, Time::kMaximumDeltaTime);
  Time::BeginFrame(dt);
  for (auto& s : servers_) s->BeginFrame();
  scene_->RunStarts();
  PhysicsSteps(Time::DeltaTime());
  scene_->RunStarts();  // objects made by physics-step hooks start before their first frame
  scene_->RunFrameHooks();
  routines_.Resume();
  for (auto& s : servers_) s->AfterRoutines(Time::DeltaTime());
  scene_->RunLateHooks();
  RenderServers();
  scene_->FlushDestroys();
  templates_->Store().FlushDestroys();
  for (auto& s : servers_) s->EndFrame();
  if (!pendingScene_.empty()) SwitchScene();
}

int64_t Engine::Run(int64_t maxFrames) {
  int64_t frames = 0;
  while (!quit_ && (maxFrames < 0 || frames < maxFrames)) {
    Frame();
    ++frames;
  }
  return frames;
}

}  // namespace engine
