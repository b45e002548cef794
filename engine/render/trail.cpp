#include "engine/render/trail.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {

void TrailRenderer::OnLateFrame() {
  double now = Time::Now();
  std::erase_if(points_, [&](const TrailPoint& p) { return now - p.born > time; });
  if (!emitting) return;
  Vec3 here = GetTransform().GetPosition();
  if (points_.empty() || Distance(points_.back().position, here) >= minVertexDistance) points_.push_back({here, now});
  else points_.back().born = now;  // the head follows the object without piling up points
}

}  // namespace engine
