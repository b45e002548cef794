#pragma once
// engine/core: scene objects, components, scenes, time, the frame loop, routines, the log,
// the settings store, application paths and random numbers.
//
// FEATURES
//   SceneObject / Transform / Component with creation, enable, start, physics-step, frame,
//   late, disable and destroy hooks; weak handles (Ref<T>) that read absent once destroyed
//   Scene: find by name or path, tags, deferred destroy, objects kept across scene loads
//   ComponentRegistry: component types and fields by name for scene and template files
//   Templates: JSON object trees under content/Resources, with includes; instantiate copies
//   Engine: the frame loop (input, fixed 0.02 s physics steps, frame hooks, routines, tweens,
//   late hooks, render, destroys), frame time capped at 1/3 s, time scale, target frame rate
//   Routines: C++ coroutines waiting for seconds, conditions, requests or the next frame
//   Log with levels and a message event; hooks that throw are logged and the frame goes on
//   SharedLibrary (shared_library.h): libraries opened on first use, their functions bound
//   into tables, instead of linked
//
// DEPENDENCIES
//   engine/math, nlohmann::json, SQLite (settings store)
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/server.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"

namespace engine {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine the game runs in (the last one created and not yet destroyed).
  static Engine* Current();

  Scene& GetScene() { return *scene_; }
  Templates& GetTemplates() { return *templates_; }
  RoutineScheduler& Routines() { return routines_; }

  // Servers take their turn each frame in the order they were added.
  template <class T, class... Args>
  T& AddServer(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    AddToRenderOrder(s.get());
    servers_.push_back(std::move(s));
    serverKinds_.clear();  // a kind asked for before may be this one
    return ref;
  }
  // Asked for on every physics, UI and tween call: each kind is searched once (a failed
  // dynamic_cast compares type names) and kept until a server is added.
  template <class T>
  T* GetServer() const {
    static const char key = 0;
    for (const auto& [kind, server] : serverKinds_)
      if (kind == &key) return static_cast<T*>(server);
    T* found = nullptr;
    for (auto& s : servers_)
      if ((found = dynamic_cast<T*>(s.get()))) break;
    if (!closing_) serverKinds_.emplace_back(&key, found);
    return found;
  }

  // Loads content/Scenes/<name>.json at the end of the current frame, replacing the current
  // scene (objects kept on load move over). False when no such scene file exists.
  bool LoadScene(const std::string& name);
  // Loads at once (start-up, tests). False with a log line when the file is missing or broken.
  bool LoadSceneNow(const std::string& name);

  void SetClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }
  Clock& GetClock() { return *clock_; }
  int GetTargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // One frame with the clock's frame time, or with the given one.
  void Frame();
  void Frame(float seconds);
  // Runs frames until Quit or until maxFrames have run (negative: no limit). Returns frames run.
  int64_t Run(int64_t maxFrames = -1);
  void Quit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }

 private:
  void PhysicsSteps(float scaledDelta);
  void SwitchScene();
  void RenderServers();
  void AddToRenderOrder(EngineServer* server);

  std::vector<std::unique_ptr<EngineServer>> servers_;
  mutable std::vector<std::pair<const void*, void*>> serverKinds_;  // GetServer's answers by kind
  bool closing_ = false;  // the servers are going: GetServer keeps nothing
  std::vector<EngineServer*> renderOrder_;  // servers_ by render order, ties in added order
  std::unique_ptr<Templates> templates_;
  std::unique_ptr<Scene> scene_;
  RoutineScheduler routines_;
  std::unique_ptr<Clock> clock_;
  std::string pendingScene_;     // loaded at the end of this frame when not empty
  float fixedAccumulator_ = 0;   // scaled seconds not yet simulated
  int targetFrameRate_ = 60;
  bool quit_ = false;
  Engine* previous_ = nullptr;   // the engine that was current before this one
};

}  // namespace engine
