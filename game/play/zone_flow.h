#pragma once
// ZoneFlow: shows what a wind or velocity zone does. It lays a few streaks over the zone and
// slides them along the zone's own +x (the way it pushes or turns the saw), wrapping at the
// far edge. The streaks have no collider: they are for the eye only.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace proQuillo {

class ZoneFlow : public engine::Component {
 public:
  float speed = 0.5f;  // zone widths a second
  int rows = 3;
  int perRow = 3;

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  std::vector<engine::Ref<engine::Transform>> m_streaks;
};

}  // namespace proQuillo
