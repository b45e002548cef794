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
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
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

  // Visits this object and its descendants depth first, skipping inactive subtrees unless
  // includeInactive.
  template <class F>
  void Visit(bool includeInactive, F&& f) {
    if (!includeInactive && !activeInHierarchy_) return;
    f(*this);
    for (size_t i = 0; i < transform_->Children().size(); ++i)
      transform_->Children()[i]->GetObject().Visit(includeInactive, f);
  }

  // Path from the root, "Root/Child/Leaf".
  std::string Path() const;

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  void Attach(std::unique_ptr<Component> c);
  void RefreshHierarchyActive();  // recompute this subtree's flag, firing enable hooks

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
};

}  // namespace engine
