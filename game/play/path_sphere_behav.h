#pragma once
// PathSphereBehav sits on each preview dot and reports the dot's trigger contacts, with the
// dot's index taken from its name ("Sphere (7)" is dot 7).
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"

namespace proQuillo {

class PathSphereBehav : public engine::Component, public engine::TriggerListener {
 public:
  using Listener = std::function<void(engine::Collider&, int)>;

  PathSphereBehav() = default;
  // A copy keeps the index but not the listeners: those belong to the preview of one dot.
  PathSphereBehav(const PathSphereBehav& o) : engine::Component(o), index(o.index) {}

  void AddTriggerEnterListener(Listener act) {
    if (act) m_triggerEnterEvent = std::move(act);
  }
  void AddTriggerExitListener(Listener act) {
    if (act) m_triggerExitEvent = std::move(act);
  }

  // The second piece of a name split at "(" and ")", as a number; 0 when there is none.
  static int ParseIndex(const std::string& name);

  engine::Ref<engine::Transform> m_tran;
  int index = 0;
  Listener m_triggerEnterEvent;
  Listener m_triggerExitEvent;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace proQuillo
