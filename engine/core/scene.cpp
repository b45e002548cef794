/*
 * Owns a scene's objects and takes them from creation through per-frame hooks to destruction. New
 * objects and copies are built as a detached ObjectTree, which Insert links into the scene and
 * Activate wakes if the scene is live. Tick then walks one list of components per hook, and
 * components leave a list as their types prove to lack that hook. Destroy only marks and queues;
 * FlushDestroys later runs the closing hooks and frees the memory. Raw component pointers in the
 * lists and in running walks depend on that delay.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"

namespace engine {

// A throwing hook is logged and swallowed, so the walk that called it goes on to the next
// component. Callers set their state flags before the call, so a hook that threw is still counted
// as having run.
void CallHook(Component& c, void (Component::*hook)(), const char* hookName) {
  try {
    (c.*hook)();
  } catch (...) {
    Log::Exception(DescribeCurrentException(),
                   "  at " + DemangledTypeName(typeid(c)) + "." + hookName + "\n" + Log::StackTrace(2));
  }
}

SceneObject* ObjectTree::Add(std::string name, SceneObject* parent) {
  objects.push_back(std::make_unique<SceneObject>(std::move(name)));
  SceneObject* o = objects.back().get();
  if (parent) o->GetTransform().SetParent(&parent->GetTransform(), false);
  return o;
}

namespace {

uint64_t g_hierarchyVersion = 0;  // main thread only

// The ticking hooks each component type is known not to override (Component::TickHook
// bits), learned the first time a base hook runs. Main thread only.
std::unordered_map<std::type_index, unsigned char>& HooklessTypes() {
  static std::unordered_map<std::type_index, unsigned char> types;
  return types;
}

// Indexed by hook list in both Track and Tick, so the order here must match HookListIndex.
constexpr unsigned char kListHook[] = {Component::kStartHook, Component::kPhysicsStepHook, Component::kFrameHook,
                                       Component::kLateFrameHook};

// Each object copied and its copy, held weakly.
using CopiedObjects = std::vector<std::pair<Ref<const SceneObject>, Ref<SceneObject>>>;

// Copies an object before its children and records every source and copy pair in the table.
// References inside the copied components still point at the source when this returns; CopyTree
// redirects them afterwards.
void CopyInto(const SceneObject& src, SceneObject* parent, ObjectTree& tree, RemapTable& table,
              std::vector<Component*>& copies, CopiedObjects* copied) {
  SceneObject* dst = tree.Add(src.GetName(), parent);
  dst->SetTag(src.GetTag());
  dst->SetLayer(src.GetLayer());
  dst->SetActive(src.ActiveSelf());
  const Transform& st = src.GetTransform();
  Transform& dt = dst->GetTransform();
  dt.SetLocalPosition(st.GetLocalPosition());
  dt.SetLocalRotation(st.GetLocalRotation());
  dt.SetLocalScale(st.GetLocalScale());
  table.Add(&src, dst);
  table.Add(&st, &dt);
  // Index 0 is the transform, which the new object already has and whose values were set above.
  for (size_t i = 1; i < src.Components().size(); ++i) {
    const Component& c = *src.Components()[i];
    if (!c.IsAlive()) continue;
    std::unique_ptr<Component> copy = ComponentRegistry::Global().Clone(c);
    if (!copy) {
      // Only this component is left out; the rest of the tree is still copied, and the table gets
      // no entry for it.
      Log::Error("Instantiate: component " + DemangledTypeName(typeid(c)) + " on '" + src.GetName() +
                 "' cannot be copied (its type is not registered as copyable)");
      continue;
    }
    Component* raw = copy.get();
    table.Add(&c, raw);
    copies.push_back(raw);
    dst->AddComponent(std::move(copy));  // no scene yet: no hooks
  }
  dst->ShareKinds(src);
  if (copied) copied->emplace_back(&src, dst);
  for (Transform* child : st.Children())
    if (!child->GetObject().IsDestroying()) CopyInto(child->GetObject(), dst, tree, table, copies, copied);
}

ObjectTree CopyTree(const SceneObject& source, CopiedObjects* copied) {
  ObjectTree tree;
  RemapTable table;
  std::vector<Component*> copies;
  CopyInto(source, nullptr, tree, table, copies, copied);
  // A second pass, because a component may refer to an object copied after it; the table is
  // complete only once the whole tree exists.
  for (Component* c : copies)
    if (const ComponentType* t = ComponentRegistry::Global().Find(typeid(*c))) t->Remap(*c, table);
  return tree;
}

// What the copies' creation hooks looked up goes back to the objects they were copied from,
// for the next copy to take.
void ShareKindsBack(const CopiedObjects& copied) {
  for (const auto& [source, copy] : copied)
    if (source && copy) source->ShareKinds(*copy.Get());
}

}  // namespace

ObjectTree CopyTree(const SceneObject& source) { return CopyTree(source, nullptr); }

uint64_t Scene::HierarchyVersion() { return g_hierarchyVersion; }
// Moves the counter shared by all scenes and stamps its new value on the root of the tree that
// holds the object. It must be called while the parent links lead to the right root: after linking
// in Insert, before unlinking in DestroyNow. Null moves the counter alone.
void Scene::TouchHierarchy(const SceneObject* at) {
  ++g_hierarchyVersion;
  if (!at) return;
  const Transform* t = &at->GetTransform();
  while (t->GetParent()) t = t->GetParent();
  const_cast<SceneObject&>(t->GetObject()).treeVersion_ = g_hierarchyVersion;
}

Scene::Scene(std::string name, Engine* engine, bool live) : name_(std::move(name)), engine_(engine), live_(live) {}

Scene::~Scene() { DestroyAll(); }

SceneObject* Scene::CreateObject(std::string name, Transform* parent) {
  ObjectTree tree;
  tree.Add(std::move(name), nullptr);
  return Adopt(std::move(tree), parent);
}

SceneObject* Scene::Instantiate(const SceneObject& source, Transform* parent) {
  CopiedObjects copied;
  ObjectTree tree = CopyTree(source, &copied);
  tree.Root()->SetName(source.GetName() + "(Clone)");
  SceneObject* root = Adopt(std::move(tree), parent);
  // After Adopt, since that is where the creation hooks run in a live scene.
  ShareKindsBack(copied);
  return root;
}

SceneObject* Scene::Instantiate(const SceneObject& source, Vec3 position, Quat rotation, Transform* parent) {
  CopiedObjects copied;
  ObjectTree tree = CopyTree(source, &copied);
  SceneObject* root = tree.Root();
  root->SetName(source.GetName() + "(Clone)");
  // Placed in world space before it joins the parent, so its creation hooks see the final placement.
  root->GetTransform().SetLocalPosition(position);
  root->GetTransform().SetLocalRotation(rotation);
  if (parent) {
    Transform& t = root->GetTransform();
    t.SetLocalPosition(parent->InverseTransformPoint(position));
    // The placement is given in world space, so the parent's rotation is taken out. If the parent
    // is turned 90 degrees about an axis and the same 90 degrees are asked for, the local rotation
    // is the identity.
    t.SetLocalRotation(parent->GetRotation().Inverse() * rotation);
  }
  root = Adopt(std::move(tree), parent);
  ShareKindsBack(copied);
  return root;
}

SceneObject* Scene::Adopt(ObjectTree tree, Transform* parent) {
  SceneObject* root = Insert(std::move(tree), parent);
  if (root && live_) Activate(root);
  return root;
}

// Every tree is inserted before the first hook runs, so a creation hook in the first tree can
// already find objects of the last one. The roots are held weakly because those hooks run in
// between.
void Scene::AdoptAll(std::vector<ObjectTree> trees) {
  std::vector<Ref<SceneObject>> roots;
  for (auto& t : trees) roots.emplace_back(Insert(std::move(t), nullptr));
  if (!live_) return;
  for (auto& r : roots)
    if (r) Activate(r.Get());
}

// Hands the tree's objects to this scene without running hooks. An empty tree gives null, and a
// parent from another scene is logged and ignored, which makes the tree a root of its own.
SceneObject* Scene::Insert(ObjectTree tree, Transform* parent) {
  SceneObject* root = tree.Root();
  if (!root) return nullptr;
  if (parent && parent->GetObject().GetScene() != this) {
    Log::Error("Scene Adopt: the parent '" + parent->GetName() + "' is not in scene '" + name_ + "'");
    parent = nullptr;
  }
  for (auto& o : tree.objects) {
    o->scene_ = this;
    if (live_)
      for (auto& c : o->components_) Track(c.get());
    objects_.push_back(std::move(o));
  }
  Transform& rt = root->GetTransform();
  if (parent) {
    rt.parent_ = parent;
    parent->children_.push_back(&rt);
    rt.Touch();
  }
  TouchHierarchy(root);
  // Compute hierarchy flags without hooks, then wake the tree in order.
  root->Visit(true, [](SceneObject& o) {
    // Parents are visited before their children, so the parent's flag is already settled here.
    // Under an inactive parent, an object that is itself active still ends up inactive in the
    // hierarchy.
    Transform* p = o.GetTransform().GetParent();
    o.activeInHierarchy_ = o.activeSelf_ && (!p || p->GetObject().activeInHierarchy_);
  });
  return root;
}

void Scene::Activate(SceneObject* root) {
  Ref<SceneObject> keep(root);
  // Inactive objects are passed over, so their components get no OnCreate here.
  root->Visit(false, [](SceneObject& o) {
    // By index and with the size read anew, since a hook may add components to this object.
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component* c = o.components_[i].get();
      if (c->destroying_) continue;
      if (!c->created_) {
        // Set before the call, so that a nested activation from inside the hook does not run it
        // again.
        c->created_ = true;
        CallHook(*c, &Component::OnCreate, "OnCreate");
      }
      // Tested after OnCreate, so a component that disables itself there gets no OnEnable.
      if (c->enabled_ && !c->live_ && o.activeInHierarchy_) {
        c->live_ = true;
        CallHook(*c, &Component::OnEnable, "OnEnable");
      }
    }
  });
}

void Scene::Register(SceneObject* object) { object->scene_ = this; }

void Scene::Track(Component* component) {
  // Transforms have no hooks; an object's transform is its first component (no cast asked).
  if (component->owner_ && component == component->owner_->transform_) return;
  // A type not yet known joins every list. Say it overrides only OnFrame: its first instance is
  // listed for the late hook too, the base hook runs once and Tick records the bit, and instances
  // tracked after that skip the late list.
  auto known = HooklessTypes().find(typeid(*component));
  component->hookless_ = known == HooklessTypes().end() ? 0 : known->second;
  for (int k = 0; k < kHookLists; ++k)
    if (!(component->hookless_ & kListHook[k])) hooks_[k].items.push_back(component);
}

// Leaves a null in place of the entry, because Tick may be walking the list by index and erasing
// would shift the entries after it. FlushDestroys closes the holes.
void Scene::Untrack(Component* component) {
  for (HookList& list : hooks_) {
    auto it = std::find(list.items.begin(), list.items.end(), component);
    if (it == list.items.end()) continue;
    *it = nullptr;
    list.holes = true;
  }
}

// One pass over each list for a whole subtree: a search per component made a big map's
// removal quadratic in the number of components with hooks.
void Scene::UntrackAll(const std::vector<SceneObject*>& objects) {
  std::vector<Component*> gone;
  for (SceneObject* o : objects)
    for (auto& c : o->components_) gone.push_back(c.get());
  std::sort(gone.begin(), gone.end());
  for (HookList& list : hooks_)
    for (Component*& item : list.items)
      if (item && std::binary_search(gone.begin(), gone.end(), item)) {
        item = nullptr;
        list.holes = true;
      }
}

// Marks the whole subtree at once but frees nothing until FlushDestroys. After a parent is
// destroyed, a call for its child returns here, as the child is already marked. In the reverse
// order both are queued, and the child is freed first.
void Scene::Destroy(SceneObject* object) {
  if (!object || object->destroying_) return;
  if (object->scene_ != this) {
    Log::Error("Scene Destroy: '" + object->GetName() + "' is not in scene '" + name_ + "'");
    return;
  }
  MarkDestroy(object);
  TouchHierarchy(object);
  pendingObjects_.emplace_back(object);
}

void Scene::MarkDestroy(SceneObject* object) {
  object->Visit(true, [](SceneObject& o) {
    o.destroying_ = true;
    for (auto& c : o.components_) c->destroying_ = true;
  });
}

void Scene::Destroy(Component* component) {
  if (!component || component->destroying_) return;
  if (dynamic_cast<Transform*>(component)) {
    Log::Error("Scene Destroy: a transform cannot be destroyed on its own; destroy its object");
    return;
  }
  // From here on Tick skips the component; OnDisable and OnDestroy wait for the flush.
  component->destroying_ = true;
  TouchHierarchy(&component->GetObject());
  pendingComponents_.emplace_back(component);
}

void Scene::KeepOnLoad(SceneObject* object) {
  if (!object) return;
  Transform* root = object->GetTransform().Root();
  if (root != &object->GetTransform()) {
    Log::Warning("KeepOnLoad: '" + object->GetName() + "' is not a root object; its root '" + root->GetName() +
                 "' is kept instead");
  }
  // MoveSurvivorsTo looks at this flag on roots only, and nothing here clears it, so the object
  // also survives later moves.
  root->GetObject().keepOnLoad_ = true;
}

std::vector<SceneObject*> Scene::Roots() const {
  std::vector<SceneObject*> roots;
  for (auto& o : objects_)
    if (!o->GetTransform().GetParent() && !o->destroying_) roots.push_back(o.get());
  return roots;
}

SceneObject* Scene::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    std::string_view path = nameOrPath;
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // "A/B/C" splits into the root name "A" and the rest "B/C", which is looked up below that
    // root. If several roots are named "A", the next is tried when the first has no active match.
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (SceneObject* r : Roots()) {
      if (r->GetName() != first || !r->ActiveInHierarchy()) continue;
      Transform* t = r->GetTransform().Find(rest);
      if (t && t->GetObject().ActiveInHierarchy()) return &t->GetObject();
    }
    return nullptr;
  }
  for (SceneObject* r : Roots())
    if (SceneObject* found = FindActiveByName(*r, nameOrPath)) return found;
  return nullptr;
}

// Depth first over active objects, as Visit goes, stopping at the first match.
SceneObject* Scene::FindActiveByName(SceneObject& o, std::string_view name) {
  // Cuts off the whole subtree, since nothing below an inactive object is active in the hierarchy.
  if (!o.ActiveInHierarchy()) return nullptr;
  if (!o.destroying_ && o.GetName() == name) return &o;
  for (Transform* child : o.GetTransform().Children())
    if (SceneObject* found = FindActiveByName(child->GetObject(), name)) return found;
  return nullptr;
}

std::vector<SceneObject*> Scene::FindWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (SceneObject* r : Roots())
    r->Visit(false, [&](SceneObject& o) {
      if (!o.destroying_ && o.CompareTag(tag)) out.push_back(&o);
    });
  return out;
}

void Scene::Tick(HookListIndex index, void (Component::*hook)(), const char* hookName) {
  HookList& list = hooks_[index];
  unsigned char bit = kListHook[index];
  size_t n = list.items.size();  // what hooks add waits for the next walk
  // By index, as a hook that adds components can reallocate the list.
  for (size_t i = 0; i < n; ++i) {
    Component* c = list.items[i];
    // A component that is not live keeps its entry, so one that is disabled at creation gets its
    // OnStart in the first walk after it is enabled.
    if (!c || c->destroying_ || !c->live_) continue;
    if (index == kStarts) {
      if (c->started_) continue;
      c->started_ = true;
    }
    // The component is read again after its hook, which works because Destroy only marks it.
    CallHook(*c, hook, hookName);
    if ((c->hookless_ & bit) || index == kStarts) {
      // Its type has no such hook (the base one ran), or it has started: out of the list.
      if (c->hookless_ & bit) HooklessTypes()[typeid(*c)] |= bit;
      list.items[i] = nullptr;
      list.holes = true;
    }
  }
}

void Scene::RunStarts() { Tick(kStarts, &Component::OnStart, "OnStart"); }
void Scene::RunPhysicsStepHooks() { Tick(kPhysicsSteps, &Component::OnPhysicsStep, "OnPhysicsStep"); }
void Scene::RunFrameHooks() { Tick(kFrames, &Component::OnFrame, "OnFrame"); }
void Scene::RunLateHooks() { Tick(kLateFrames, &Component::OnLateFrame, "OnLateFrame"); }

// Each closing hook answers an opening one: OnDisable runs only after OnEnable, OnDestroy only
// after OnCreate. A component whose object was never active gets neither. The flags are cleared
// first, so a second call does nothing.
void Scene::Retire(Component& c) {
  if (!live_) return;
  if (c.live_) {
    c.live_ = false;
    CallHook(c, &Component::OnDisable, "OnDisable");
  }
  if (c.created_) {
    c.created_ = false;
    CallHook(c, &Component::OnDestroy, "OnDestroy");
  }
}

void Scene::DestroyNow(SceneObject* object) {
  // Hooks first for the whole subtree, children after parents, then free it.
  TouchHierarchy(object);
  // Taken before any hook runs; this parent-first order serves both the hooks and, reversed, the
  // freeing. For A with child B and grandchild C, hooks run A, B, C and memory goes C, B, A.
  std::vector<SceneObject*> subtree;
  object->Visit(true, [&](SceneObject& o) { subtree.push_back(&o); });
  for (SceneObject* o : subtree) {
    for (auto& c : o->components_) Retire(*c);
  }
  // Unlinked only after the hooks, which can therefore still reach the parent.
  if (Transform* p = object->GetTransform().GetParent()) std::erase(p->children_, &object->GetTransform());
  object->GetTransform().parent_ = nullptr;
  // The lists hold raw pointers, so the entries must go before the components are freed.
  UntrackAll(subtree);
  // The subtree leaves the object list in one pass (a search per object made a big map's
  // removal quadratic in the scene's size), then children are freed before parents; each
  // object's components go with it.
  auto byAddress = [](const std::unique_ptr<SceneObject>& a, const std::unique_ptr<SceneObject>& b) {
    return a.get() < b.get();
  };
  // A sorted copy for the binary search; subtree itself must keep its visiting order.
  std::vector<SceneObject*> members = subtree;
  std::sort(members.begin(), members.end());
  std::vector<std::unique_ptr<SceneObject>> owned;
  owned.reserve(members.size());
  for (auto& p : objects_)
    if (std::binary_search(members.begin(), members.end(), p.get())) owned.push_back(std::move(p));
  // Removes the empty pointers left by the moves above.
  std::erase(objects_, nullptr);
  std::sort(owned.begin(), owned.end(), byAddress);
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    auto pos = std::lower_bound(owned.begin(), owned.end(), *it,
                                [](const std::unique_ptr<SceneObject>& p, SceneObject* o) { return p.get() < o; });
    if (pos != owned.end() && pos->get() == *it) pos->reset();
  }
}

void Scene::FlushDestroys() {
  // Hooks may destroy more; keep going until nothing is pending.
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    // The queue is emptied into a local first, because the hooks run below may add to it; the
    // outer loop picks up what they add.
    auto components = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (auto& ref : components) {
      Component* c = ref.Get();
      if (!c) continue;
      Retire(*c);
      Untrack(c);
      TouchHierarchy(c->owner_);
      // Saved now, since the next line frees the component.
      SceneObject* owner = c->owner_;
      std::erase_if(owner->components_, [c](auto& p) { return p.get() == c; });
      ++owner->componentsVersion_;
    }
    auto objects = std::move(pendingObjects_);
    pendingObjects_.clear();
    for (auto& ref : objects)
      if (SceneObject* o = ref.Get()) DestroyNow(o);
  }
  // The one place where entries move. Flushing from inside a Tick would shift the list under its
  // index, so it belongs between walks.
  for (HookList& list : hooks_) {
    if (!list.holes) continue;
    std::erase(list.items, static_cast<Component*>(nullptr));
    list.holes = false;
  }
}

// Moves kept roots with their subtrees, without running any hooks. Objects marked for destruction
// are not among the roots and stay behind.
void Scene::MoveSurvivorsTo(Scene& other) {
  for (SceneObject* root : Roots()) {
    if (!root->keepOnLoad_) continue;
    TouchHierarchy(root);
    std::vector<SceneObject*> subtree;
    root->Visit(true, [&](SceneObject& o) { subtree.push_back(&o); });
    for (SceneObject* o : subtree) {
      auto pos = std::find_if(objects_.begin(), objects_.end(), [o](auto& p) { return p.get() == o; });
      std::unique_ptr<SceneObject> moving = std::move(*pos);
      objects_.erase(pos);
      moving->scene_ = &other;
      for (auto& c : moving->components_) {
        Untrack(c.get());
        // The component's flags travel with it: it may be listed for OnStart again, but started_
        // keeps that hook from running twice.
        if (other.live_) other.Track(c.get());
      }
      other.objects_.push_back(std::move(moving));
    }
  }
}

void Scene::DestroyAll() {
  TouchHierarchy(nullptr);
  std::vector<SceneObject*> roots;
  // Unlike Roots, this includes objects already marked, which must be freed as well.
  for (auto& o : objects_)
    if (!o->GetTransform().GetParent()) roots.push_back(o.get());
  // Everything is marked before the first hook runs, so a hook that calls Destroy on another
  // object of this scene has no effect on the lists being walked here.
  for (SceneObject* r : roots) MarkDestroy(r);
  for (SceneObject* r : roots) DestroyNow(r);
  pendingObjects_.clear();
  pendingComponents_.clear();
  for (HookList& list : hooks_) list = {};
}

}  // namespace engine
