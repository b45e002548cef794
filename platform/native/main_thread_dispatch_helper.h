#pragma once
// The hidden component that drains the main-thread dispatcher's queue once per frame. Its
// scene object, "MainThreadDispatchHelper", survives scene loads and lives for the process.
#include "engine/core/component.h"

namespace tuvogame {

class MainThreadDispatchHelper : public engine::Component {
 protected:
  void OnFrame() override;
};

}  // namespace tuvogame
