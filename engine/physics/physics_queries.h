#pragma once
// World-wide physics settings and queries: ray casts, gravity and the layer collision matrix.
// They act on the physics server of the current engine.
#include <limits>

#include "engine/math/math.h"
#include "engine/physics/ray.h"

namespace engine {

enum class TriggerQuery { Collide, Ignore };

class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kAllLayers = ~0;
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The closest collider along the ray within maxDistance on a layer in layerMask. Triggers
  // are hit unless asked otherwise; a ray that starts inside a collider does not hit it.
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                      int layerMask = kDefaultRaycastLayers, TriggerQuery triggers = TriggerQuery::Collide);
  static bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int layerMask = kDefaultRaycastLayers,
                      TriggerQuery triggers = TriggerQuery::Collide);

  static Vec3 GetGravity();
  static void SetGravity(Vec3 gravity);

  // Colliders on layers a and b pass through each other and raise no notifications.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  static bool LayersCollide(int a, int b) { return !GetIgnoreLayerCollision(a, b); }
};

}  // namespace engine
