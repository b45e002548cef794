#pragma once
// FrameHooks: the hub's three frame registries (frame tick, physics step, late tick) as the
// rooms below the hub reach them. The hub implements them and installs itself when it is
// initialised; until then the base instance takes every registration and drops it, as the
// hub does with registrations made before its Init.
#include "engine/core/handler.h"
#include "game/data/installed.h"

namespace proQuillo {

class FrameHooks : public Installed<FrameHooks> {
 public:
  using Tick = engine::Handler<>;

  virtual ~FrameHooks() = default;

  virtual void RegisterUpdate(const Tick&) {}
  virtual void UnregisterUpdate(const Tick&) {}
  virtual void RegisterFixedUpdate(const Tick&) {}
  virtual void UnregisterFixedUpdate(const Tick&) {}
  virtual void RegisterLateUpdate(const Tick&) {}
  virtual void UnregisterLateUpdate(const Tick&) {}
};

}  // namespace proQuillo
