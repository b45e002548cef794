#pragma once
// HotfixCreateMono: put on a scene object, it gives the object an update host (HotFixMono)
// and removes itself. The main scene uses it so archive loads keep a live host once the
// update scene is gone.
#include "engine/core/component.h"

namespace Hotfix {

class HotfixCreateMono : public engine::Component {
 protected:
  void OnCreate() override;
};

// Registers the update module's components for scene files ("Hotfix.HotFixMono", ...).
void RegisterHotfixComponents();

}  // namespace Hotfix
