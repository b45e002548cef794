/*
 * Ray casts and gravity go to the world of the current engine's server, looked up on each call,
 * while the layer matrix is kept here. The world's pair filter reads that matrix back through
 * LayersCollide, so a change has to be followed by a refilter. Without a server a cast reports no
 * hit.
 */
#include "engine/physics/physics_queries.h"

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/physics_server.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// Bit b of row a: layers a and b ignore each other. Kept symmetric. Like the project's other
// settings it is process-wide and outlives any one engine.
std::array<uint32_t, 32> g_ignored{};
Vec3 g_defaultGravity{0, -9.81f, 0};

bool ValidLayer(int layer, const char* what) {
  if (layer >= 0 && layer < 32) return true;
  Log::Error(std::string("Physics ") + what + ": layer " + std::to_string(layer) + " is outside 0..31");
  return false;
}

PhysicsServer* Server(const char* what) {
  PhysicsServer* s = PhysicsServer::Current();
  if (!s) Log::Error(std::string("Physics ") + what + ": the engine has no PhysicsServer");
  return s;
}

}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, int layerMask,
                      TriggerQuery triggers) {
  PhysicsServer* s = Server("Raycast");
  return s && s->World().Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask, TriggerQuery triggers) {
  return Raycast(ray.origin, ray.direction, maxDistance, hit, layerMask, triggers);
}

// Without a server this quietly returns the default, whereas SetGravity logs an error and drops
// the value.
Vec3 Physics::GetGravity() {
  PhysicsServer* s = PhysicsServer::Current();
  return s ? s->World().GetGravity() : g_defaultGravity;
}

void Physics::SetGravity(Vec3 gravity) {
  if (PhysicsServer* s = Server("SetGravity")) s->World().SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a, "IgnoreLayerCollision") || !ValidLayer(b, "IgnoreLayerCollision")) return;
  // An unchanged setting stops here, sparing the world a refilter that reconfigures its bodies and
  // re-adds its collider objects.
  if (GetIgnoreLayerCollision(a, b) == ignore) return;
  if (ignore) {
    // Ignoring 3 and 5 sets bit 5 of row 3 and bit 3 of row 5, so either argument order reads the
    // same.
    g_ignored[a] |= 1u << b;
    g_ignored[b] |= 1u << a;
  } else {
    g_ignored[a] &= ~(1u << b);
    g_ignored[b] &= ~(1u << a);
  }
  if (PhysicsServer* s = PhysicsServer::Current()) s->World().Refilter();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  // Out-of-range layers count as colliding; the check also keeps the index and shift valid.
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (g_ignored[a] >> b) & 1u;
}

}  // namespace engine
