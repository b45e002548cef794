#pragma once
// A scene owns its scene objects and drives their components' hooks. A scene that is not
// live (the template store) holds objects whose hooks never run: templates to copy.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"

namespace engine {

class Engine;

// An object tree built outside any scene (by a file loader or a copy) and handed to a scene
// whole, so that no hook runs on a half-built tree.
struct ObjectTree {
  std::vector<std::unique_ptr<SceneObject>> objects;  // objects[0] is the root, if any
  SceneObject* Root() const { return objects.empty() ? nullptr : objects[0].get(); }
  // A new object under parent (null for the root), owned by this tree.
  SceneObject* Add(std::string name, SceneObject* parent);
};

// Copies an object tree; references inside it point at the copy. Components whose type is
// not registered as copyable are left out with a log line.
ObjectTree CopyTree(const SceneObject& source);

class Scene {
 public:
  Scene(std::string name, Engine* engine, bool live = true);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& GetName() const { return name_; }
  bool IsLive() const { return live_; }
  Engine* GetEngine() const { return engine_; }

  // A new empty object, active, at the origin of its parent (or the world).
  SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Copies an object tree (from this scene, another one or the template store) into this
  // scene. The copy is named after the source followed by "(Clone)".
  SceneObject* Instantiate(const SceneObject& source, Transform* parent = nullptr);
  SceneObject* Instantiate(const SceneObject& source, Vec3 position, Quat rotation, Transform* parent = nullptr);

  // Destroy takes effect at the end of the current frame; the object stays usable until then.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  // Objects marked here survive loading another scene.
  void KeepOnLoad(SceneObject* object);

  std::vector<SceneObject*> Roots() const;
  // By name anywhere, or by path from a root ("A/B/C"); active objects only.
  SceneObject* Find(std::string_view nameOrPath) const;
  std::vector<SceneObject*> FindWithTag(std::string_view tag) const;
  template <class T>
  T* FindComponent() const {
    for (SceneObject* r : Roots())
      if (T* t = r->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (SceneObject* r : Roots())
      for (T* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
  }
  size_t ObjectCount() const { return objects_.size(); }

  // A count, shared by every scene, that moves whenever an object is created, marked for
  // destruction or freed, reparented, reordered among its siblings, switched on or off, or
  // gains or loses a component. Movement of transforms does not count (see
  // Transform::Version). Caches of a hierarchy walk stay valid while it stays the same;
  // a walk of one tree can watch its root's SceneObject::TreeVersion instead.
  static uint64_t HierarchyVersion();

  // The frame loop's side.
  void RunStarts();
  void RunPhysicsStepHooks();
  void RunFrameHooks();
  void RunLateHooks();
  void FlushDestroys();
  // Wakes a freshly built tree: creation and enable hooks, depth first.
  void Activate(SceneObject* root);
  // Hands over objects marked to survive (and their subtrees) to another scene.
  void MoveSurvivorsTo(Scene& other);
  // Takes in a tree built outside any scene, under parent (null: as a root), and wakes it
  // when this scene is live.
  SceneObject* Adopt(ObjectTree tree, Transform* parent = nullptr);
  // Takes in several root trees and wakes them only once all are in (a scene file).
  void AdoptAll(std::vector<ObjectTree> trees);
  // Destroys everything at once (used when a scene is replaced).
  void DestroyAll();

 private:
  static SceneObject* FindActiveByName(SceneObject& o, std::string_view name);
  friend class SceneObject;
  friend class Transform;
  friend class Component;
  // See HierarchyVersion; at: the object the change is at or below (null: no one tree).
  static void TouchHierarchy(const SceneObject* at);
  void Register(SceneObject* object);      // an object joins this scene
  void Track(Component* component);        // a component joins the lists of its hooks
  void Untrack(Component* component);      // and leaves them
  void UntrackAll(const std::vector<SceneObject*>& objects);  // every component of these, in one pass
  void MarkDestroy(SceneObject* object);
  void DestroyNow(SceneObject* object);    // hooks, detach and free one subtree
  void Retire(Component& c);               // the disable and destroy hooks a dying component is owed
  SceneObject* Insert(ObjectTree tree, Transform* parent);  // adopt without waking
  // The components that have one ticking hook, in the order they joined the scene (a type
  // drops out once its base hook ran, see Component). Leavers stay as null until the end
  // of the frame, so that a hook can add and remove while the list is walked.
  struct HookList {
    std::vector<Component*> items;
    bool holes = false;  // items has null entries
  };
  enum HookListIndex { kStarts, kPhysicsSteps, kFrames, kLateFrames, kHookLists };
  void Tick(HookListIndex list, void (Component::*hook)(), const char* hookName);

  std::string name_;
  Engine* engine_;
  bool live_;
  std::vector<std::unique_ptr<SceneObject>> objects_;  // every object, any depth
  HookList hooks_[kHookLists];                        // by HookListIndex; starts hold the unstarted
  std::vector<Ref<SceneObject>> pendingObjects_;      // destroyed this frame
  std::vector<Ref<Component>> pendingComponents_;     // destroyed this frame
};

// Runs one hook of a component, catching and logging what it throws.
void CallHook(Component& c, void (Component::*hook)(), const char* hookName);

}  // namespace engine
