#pragma once
// The engine server that owns the physics world and steps it at each fixed step.
#include <memory>

#include "engine/core/server.h"
#include "engine/math/math.h"
#include "engine/physics/physics_queries.h"

namespace engine {

class Engine;
class PhysicsWorld;

class PhysicsServer : public EngineServer {
 public:
  PhysicsServer();
  ~PhysicsServer() override;

  // The server of the current engine, or null when it has none.
  static PhysicsServer* Current();
  // The server of an engine; when there is none and `who` is given, one warning per process.
  static PhysicsServer* Of(Engine* engine, const char* who = nullptr);

  // Pushes moved objects into the world, steps it, writes bodies back to their objects and
  // sends the trigger and collision notifications of the step.
  void Simulate(float step) override;

  PhysicsWorld& World() { return *world_; }
  // Steps simulated so far.
  uint64_t StepCount() const;

 private:
  std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace engine
