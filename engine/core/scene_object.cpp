/*
 * Builds and frees scene objects, takes in their components and keeps the active flag of a subtree
 * up to date. Component hooks fire here only when the owning scene is live; elsewhere the same
 * calls just change the data. Each component's created_ and live_ flags record which hooks it has
 * had, so attaching and later activation don't repeat one. Version counters tell caches when
 * components, layers or the hierarchy changed.
 */
#include "engine/core/scene_object.h"

#include <typeinfo>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {
uint64_t g_layersVersion = 0;  // main thread only
}  // namespace

// The transform goes in directly rather than through Attach, so it becomes components_[0] and no
// hook or version change is involved.
SceneObject::SceneObject(std::string name) : name_(std::move(name)) {
  auto t = std::make_unique<Transform>();
  t->owner_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

SceneObject::~SceneObject() {
  // Components die before the object so that their handles read absent first.
  while (!components_.empty()) components_.pop_back();
}

// A layer outside 0..31 is logged and the old one kept; setting the same layer again leaves
// LayersVersion alone.
void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("SceneObject SetLayer: layer " + std::to_string(layer) + " is outside 0..31 on '" + name_ + "'");
    return;
  }
  if (layer_ != layer) ++g_layersVersion;
  layer_ = layer;
}

uint64_t SceneObject::LayersVersion() { return g_layersVersion; }

std::string SceneObject::Path() const {
  std::string path = name_;
  for (Transform* p = transform_->GetParent(); p; p = p->GetParent()) path = p->GetObject().GetName() + "/" + path;
  return path;
}

// A new entry has version 0 while componentsVersion_ starts at 1, so it reads as stale and gets
// filled. Adding an entry can move the others, so don't hold the reference across another lookup.
SceneObject::KindCache& SceneObject::CacheOf(const void* kind) const {
  for (KindCache& k : kinds_)
    if (k.kind == kind) return k;
  if (kinds_.empty()) kinds_.reserve(kKindsPerObject);  // one allocation for the usual few
  return kinds_.emplace_back(KindCache{kind});
}

void SceneObject::ShareKinds(const SceneObject& other) const {
  if (other.kinds_.empty() || other.components_.size() != components_.size()) return;
  for (size_t i = 0; i < components_.size(); ++i)
    if (typeid(*components_[i]) != typeid(*other.components_[i])) return;
  for (const KindCache& theirs : other.kinds_) {
    // A stale answer may point at components already freed.
    if (theirs.version != other.componentsVersion_) continue;
    KindCache& mine = CacheOf(theirs.kind);
    if (mine.version == componentsVersion_) continue;
    mine.version = componentsVersion_;
    mine.items.clear();
    // The same type holds the interface at the same offset from its start.
    for (const Implementer& i : theirs.items) {
      Component* c = components_[i.index].get();
      auto offset = static_cast<char*>(i.as) - reinterpret_cast<char*>(i.component);
      mine.items.push_back({i.index, c, reinterpret_cast<char*>(c) + offset});
    }
  }
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  ++componentsVersion_;
  Scene::TouchHierarchy(this);
  if (!scene_ || !scene_->IsLive()) return;
  scene_->Track(raw);
  // created_ stays false here, so RefreshHierarchyActive runs OnCreate at the first activation.
  if (!activeInHierarchy_) return;
  raw->created_ = true;
  CallHook(*raw, &Component::OnCreate, "OnCreate");
  // Checked after OnCreate, which may itself have disabled, enabled or destroyed the component.
  if (raw->enabled_ && !raw->live_ && !raw->destroying_) {
    raw->live_ = true;
    CallHook(*raw, &Component::OnEnable, "OnEnable");
  }
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Scene::TouchHierarchy(this);
  RefreshHierarchyActive();
}

void SceneObject::RefreshHierarchyActive() {
  Transform* parent = transform_->GetParent();
  bool now = activeSelf_ && (!parent || parent->GetObject().activeInHierarchy_);
  bool changed = now != activeInHierarchy_;
  // Stored before any hook or child runs, since children compute their own flag from it. A child
  // with activeSelf_ false stays inactive when its parent wakes, and fires nothing.
  activeInHierarchy_ = now;
  bool live = scene_ && scene_->IsLive();
  if (changed && live) {
    // Creation hooks run for the whole subtree first (components may look each other up),
    // then enable hooks, as when a tree is first activated.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->destroying_) continue;
      if (now) {
        if (!c->created_) {
          c->created_ = true;
          CallHook(*c, &Component::OnCreate, "OnCreate");
        }
        if (c->enabled_ && !c->live_) {
          c->live_ = true;
          CallHook(*c, &Component::OnEnable, "OnEnable");
        }
      } else if (c->live_) {
        c->live_ = false;
        CallHook(*c, &Component::OnDisable, "OnDisable");
      }
    }
  }
  auto children = transform_->Children();  // hooks may reparent
  for (Transform* child : children) child->GetObject().RefreshHierarchyActive();
}

}  // namespace engine
