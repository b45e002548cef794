/*
 * Stepping and counting pass straight to the owned PhysicsWorld. Both lookups share Of, and
 * Current gives it no name, so a missing server stays silent there.
 */
#include "engine/physics/physics_server.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"

namespace engine {

PhysicsServer::PhysicsServer() : world_(std::make_unique<PhysicsWorld>()) {}
// Defined here because unique_ptr needs the complete PhysicsWorld to delete it, and the header
// only forward-declares that type.
PhysicsServer::~PhysicsServer() = default;

PhysicsServer* PhysicsServer::Of(Engine* engine, const char* who) {
  PhysicsServer* server = engine ? engine->GetServer<PhysicsServer>() : nullptr;
  static bool told = false;  // one line per process is enough to point at the set-up
  if (!server && who && !told) {
    told = true;
    Log::Warning(std::string(who) + ": the engine has no PhysicsServer, so physics does nothing");
  }
  return server;
}

PhysicsServer* PhysicsServer::Current() { return Of(Engine::Current(), nullptr); }

void PhysicsServer::Simulate(float step) { world_->Step(step); }

uint64_t PhysicsServer::StepCount() const { return world_->StepCount(); }

}  // namespace engine
