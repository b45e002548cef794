#pragma once
// Components: the behaviour and data attached to scene objects. The engine calls their hooks;
// a hook that throws is caught and logged, and the frame goes on.
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class SceneObject;
class Transform;
class Scene;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  ~Component() override;

  SceneObject& GetObject() const { return *owner_; }
  Transform& GetTransform() const;
  const std::string& GetName() const;
  Scene* GetScene() const;

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy of a live scene.
  bool IsActiveAndEnabled() const;
  bool IsCreated() const { return created_; }
  // Destroy was called on it; it goes at the end of the frame.
  bool IsDestroying() const { return destroying_; }

  // The hooks the scene calls on every component that has them, as bits.
  enum TickHook : unsigned char { kStartHook = 1, kPhysicsStepHook = 2, kFrameHook = 4, kLateFrameHook = 8 };

  // Routines run after the frame hooks and end when this component is destroyed.
  RoutineRef StartRoutine(Routine routine);
  void StopRoutine(const RoutineRef& routine);
  void StopAllRoutines();

 protected:
  friend class SceneObject;
  friend class Scene;

  // Hooks, in the order the engine calls them over a component's life. The scene calls
  // the start, physics-step, frame and late hooks only on components whose type overrides
  // them: the base versions below note that their type has none, and the scene leaves the
  // type out of that hook's list from then on. An override therefore never calls them.
  virtual void OnCreate() {}        // when its object is first active in a live scene
  virtual void OnEnable() {}
  virtual void OnStart();           // before its first frame tick
  virtual void OnPhysicsStep();     // every fixed step, before the simulation
  virtual void OnFrame();           // once per frame
  virtual void OnLateFrame();       // after every frame hook and routine
  virtual void OnDisable() {}
  virtual void OnDestroy() {}       // once, when the engine destroys it

 private:
  unsigned char hookless_ = 0;    // TickHook bits this component's type is known not to override
  SceneObject* owner_ = nullptr;  // set when attached
  bool enabled_ = true;           // the component's own switch
  bool created_ = false;          // OnCreate ran
  bool started_ = false;          // OnStart ran
  bool live_ = false;             // OnEnable ran and OnDisable did not since
  bool destroying_ = false;       // Destroy was called on it
};

}  // namespace engine
