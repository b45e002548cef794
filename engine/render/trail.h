#pragma once
// Trail renderers leave a fading ribbon behind a moving object: points are dropped as the
// object moves and expire after `time` seconds. Showing the object again starts a fresh
// trail, so a hidden and moved object does not draw a streak across the screen.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

struct TrailPoint {
  Vec3 position;     // world
  double born = 0;   // Time::Now() when dropped
};

class TrailRenderer : public Component {
 public:
  float time = 0.5f;                 // seconds a point lives
  float startWidth = 0.2f;           // world units at the object
  float endWidth = 0;                // world units at the oldest point
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.05f;   // the object moves this far before a new point
  bool emitting = true;              // drop new points

  void Clear() { points_.clear(); }
  // Oldest first; the newest is where the object was at the last late tick.
  const std::vector<TrailPoint>& Points() const { return points_; }

 protected:
  void OnEnable() override { Clear(); }
  void OnLateFrame() override;

 private:
  std::vector<TrailPoint> points_;
};

}  // namespace engine
