#pragma once
// Engine servers: the parts of the engine that stand beside the scene tree (input, physics,
// web, tweens, audio, rendering) and take their turn in each frame. A headless run is just
// other servers (a scripted pointer, silent audio, no renderer), never a branch in the loop.
namespace engine {

class Engine;

class EngineServer {
 public:
  virtual ~EngineServer() = default;
  virtual void BeginFrame() {}                 // first in the frame: poll input, requests
  virtual void Simulate(float /*step*/) {}     // each physics step, after the step hooks
  virtual void AfterRoutines(float /*dt*/) {}  // after routines, before late hooks: tweens
  virtual void Render() {}                     // after late hooks
  virtual void EndFrame() {}                   // after deferred destroys
  virtual void OnSceneLoaded() {}              // a new scene replaced the old one
  // Servers render in ascending order (ties in the order they were added): whatever draws
  // into the frame goes before the window that presents it.
  virtual int RenderOrder() const { return 0; }
};

}  // namespace engine
