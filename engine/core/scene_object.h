#pragma once
// Scene objects: a name, a tag, a layer, an own active flag, a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

class SceneObject : public Object {
 public:
  explicit SceneObject(std::string name);
  ~SceneObject() override;

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& GetTag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int GetLayer() const { return layer_; }
  void SetLayer(int layer);
  // Moves whenever any object's layer changes.
  static uint64_t LayersVersion();

  bool ActiveSelf() const { return activeSelf_; }
  // It and all its parents are active, in a live scene or not.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& GetTransform() { return *transform_; }
  const Transform& GetTransform() const { return *transform_; }
  Scene* GetScene() const { return scene_; }
  bool IsDestroying() const { return destroying_; }

  // Components. AddComponent runs the component's creation hooks at once when the object
  // is active in a live scene.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Adds a component made elsewhere (a file loader); same hooks as AddComponent.
  Component* AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Lookups by kind go through Implementers: the casts are made once per change of the
  // components (a failed dynamic_cast compares type names), not on every call.
  template <class T>
  T* GetComponent() const {
    for (const Implementer& i : Implementers<T>())
      if (!i.component->destroying_) return static_cast<T*>(i.as);
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const Implementer& i : Implementers<T>())
      if (!i.component->destroying_) out.push_back(static_cast<T*>(i.as));
    return out;
  }
  // This object and those below it, depth first; inactive ones only when asked.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    Visit(includeInactive, [&](SceneObject& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
    });
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    T* found = nullptr;
    Visit(includeInactive, [&](SceneObject& o) {
      if (!found) found = o.GetComponent<T>();
    });
    return found;
  }
  template <class T>
  T* GetComponentInParent() {
    for (Transform* t = transform_; t; t = t->GetParent())
      if (T* c = t->GetObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // Moves whenever a component is added to this object or freed from it.
  uint64_t ComponentsVersion() const { return componentsVersion_; }

  // One of this object's components that is also an I (a listener interface, say).
  struct Implementer {
    size_t index;          // in Components()
    Component* component;
    void* as;              // the component as an I*
  };
  // Takes in the kind lookups `other` has made and this object lacks. Nothing is taken
  // unless other holds components of the same types in the same order (a copy, or what it
  // was copied from), so that each answer maps index by index. Instantiate shares them both
  // ways: a template's casts are made once, not once per copy.
  void ShareKinds(const SceneObject& other) const;
  // The components that are also an I, in order, destroyed and disabled ones included. The
  // answer is kept until ComponentsVersion moves, so the casts are made once per change of
  // the components, not per call; read `as` back with static_cast<I*>.
  template <class I>
  const std::vector<Implementer>& Implementers() const {
    KindCache& kind = CacheOf(KindKey<I>());
    if (kind.version != componentsVersion_) {
      kind.version = componentsVersion_;
      kind.items.clear();
      for (size_t i = 0; i < components_.size(); ++i)
        if (I* as = dynamic_cast<I*>(components_[i].get())) kind.items.push_back({i, components_[i].get(), as});
    }
    return kind.items;
  }

  // Visits this object and its descendants depth first, skipping inactive subtrees unless
  // includeInactive.
  template <class F>
  void Visit(bool includeInactive, F&& f) {
    if (!includeInactive && !activeInHierarchy_) return;
    f(*this);
    for (size_t i = 0; i < transform_->Children().size(); ++i)
      transform_->Children()[i]->GetObject().Visit(includeInactive, f);
  }

  // On a root object: the HierarchyVersion of the last change in its tree (see
  // Scene::HierarchyVersion for what counts). Meaningless below the root.
  uint64_t TreeVersion() const { return treeVersion_; }

  // Path from the root, "Root/Child/Leaf".
  std::string Path() const;

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  void Attach(std::unique_ptr<Component> c);
  void RefreshHierarchyActive();  // recompute this subtree's flag, firing enable hooks

  // One key per interface kind, the same in every file of the program.
  template <class I>
  static const void* KindKey() {
    static const char key = 0;
    return &key;
  }
  struct KindCache {
    const void* kind;
    uint64_t version = 0;  // of the components when items were made
    std::vector<Implementer> items{};
  };
  KindCache& CacheOf(const void* kind) const;
  static constexpr size_t kKindsPerObject = 6;  // room made at the first lookup

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;        // Destroy was called; gone at the end of the frame
  bool keepOnLoad_ = false;        // survives scene loads
  Scene* scene_ = nullptr;         // the scene or template store that owns it
  Transform* transform_ = nullptr; // always components_[0]
  std::vector<std::unique_ptr<Component>> components_;
  uint64_t componentsVersion_ = 1;
  uint64_t treeVersion_ = 0;       // see TreeVersion
  mutable std::vector<KindCache> kinds_;  // Implementers' answers, a few kinds at most
};

}  // namespace engine
