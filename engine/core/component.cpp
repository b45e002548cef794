/*
 * Implements what components share: their link to the owner and scene, the enabled switch, and the
 * routines they start. Several calls depend on the scene being live; outside one, SetEnabled only
 * stores the flag and StartRoutine logs an error and returns null.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {

Component::~Component() = default;

// Each base hook records that it was reached, which shows that the type has no override.
void Component::OnStart() { hookless_ |= kStartHook; }
void Component::OnPhysicsStep() { hookless_ |= kPhysicsStepHook; }
void Component::OnFrame() { hookless_ |= kFrameHook; }
void Component::OnLateFrame() { hookless_ |= kLateFrameHook; }

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
const std::string& Component::GetName() const { return owner_->GetName(); }
Scene* Component::GetScene() const { return owner_ ? owner_->GetScene() : nullptr; }

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->ActiveInHierarchy() && owner_->GetScene() && owner_->GetScene()->IsLive() &&
         !destroying_;
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before OnCreate has run, only the flag changes, so OnEnable can't come ahead of OnCreate.
  if (!owner_ || !owner_->GetScene() || !owner_->GetScene()->IsLive() || !created_) return;
  if (enabled && owner_->ActiveInHierarchy() && !live_) {
    // live_ changes before the hook runs, so a hook that calls SetEnabled itself sees the new
    // state: disabling from within OnEnable still leads to OnDisable.
    live_ = true;
    CallHook(*this, &Component::OnEnable, "OnEnable");
  } else if (!enabled && live_) {
    live_ = false;
    CallHook(*this, &Component::OnDisable, "OnDisable");
  }
}

RoutineRef Component::StartRoutine(Routine routine) {
  Scene* scene = GetScene();
  if (!scene || !scene->IsLive() || !scene->GetEngine()) {
    Log::Error("StartRoutine: " + DemangledTypeName(typeid(*this)) + " is not in a live scene");
    return nullptr;
  }
  return scene->GetEngine()->Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineRef& routine) {
  // Only marks the routine as done; a null reference is ignored.
  if (routine) routine->done = true;
}

void Component::StopAllRoutines() {
  if (Scene* s = GetScene(); s && s->GetEngine()) s->GetEngine()->Routines().StopAllOf(this);
}

}  // namespace engine
