/*
 * Keeps each transform's local placement and derives world values by walking up the parent links.
 * Every change takes a new number from one shared counter, and the cached world matrices are
 * recomputed when the highest number on the way to the root differs from the one they were built
 * at. World setters convert into the parent's space and end in the local setters, so those stay
 * the one place where placement is written.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <atomic>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {
namespace {
// Shared by all transforms so that a new version exceeds every earlier one. With a parent at 7 and
// a child at 5, Version() of the child is 7; moving the child gives it 8, which shows. Separate
// counters could leave the child's change hidden under the parent's 7.
uint64_t g_latestVersion = 0;  // main thread only
uint64_t NextVersion() { return ++g_latestVersion; }
}  // namespace

uint64_t Transform::LatestVersion() { return g_latestVersion; }

void Transform::SetLocalPosition(Vec3 p) { localPosition_ = p; version_ = NextVersion(); }
void Transform::SetLocalRotation(Quat q) { localRotation_ = q.Normalized(); version_ = NextVersion(); }
void Transform::SetLocalScale(Vec3 s) { localScale_ = s; version_ = NextVersion(); }

void Transform::Touch() { version_ = NextVersion(); }

Mat4 Transform::LocalToWorld() const {
  uint64_t version = Version();
  // The initial UINT64_MAX differs from version 0, so a transform that was never changed still
  // computes its matrix the first time.
  if (worldVersion_ == version) return world_;
  Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
  world_ = parent_ ? parent_->LocalToWorld() * local : local;
  worldVersion_ = version;
  return world_;
}

Mat4 Transform::WorldToLocal() const {
  uint64_t version = Version();
  if (worldInverseVersion_ == version) return worldInverse_;
  worldInverse_ = LocalToWorld().Inverse();
  worldInverseVersion_ = version;
  return worldInverse_;
}

Vec3 Transform::GetPosition() const {
  return parent_ ? parent_->LocalToWorld().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->WorldToLocal().MultiplyPoint3x4(p) : p);
}

// Ancestors multiply from the left, nearest first, giving root * ... * parent * local. SetRotation
// undoes this with the parent's inverse on the left.
Quat Transform::GetRotation() const {
  Quat q = localRotation_;
  for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

void Transform::SetRotation(Quat q) {
  SetLocalRotation(parent_ ? parent_->GetRotation().Inverse() * q : q);
}

// Multiplies the scales alone and ignores rotations, so below a rotated parent with uneven scale
// the result is only approximate.
Vec3 Transform::GetLossyScale() const {
  Vec3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s = Scale(s, p->localScale_);
  return s;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // A cycle would leave every loop over parent_ without an end. A null parent passes and makes
  // this a root.
  if (parent && (parent == this || parent->IsChildOf(this))) {
    Log::Error("Transform SetParent: '" + GetName() + "' cannot become a child of its own descendant");
    return;
  }
  Scene* mine = GetObject().GetScene();
  if (parent && parent->GetObject().GetScene() != mine) {
    Log::Error("Transform SetParent: '" + GetName() + "' and '" + parent->GetName() + "' are in different scenes");
    return;
  }
  // Read before the links change, because these getters go through parent_.
  Vec3 worldPos = GetPosition();
  Quat worldRot = GetRotation();
  Vec3 worldScale = GetLossyScale();
  Scene::TouchHierarchy(&GetObject());  // the tree it leaves
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  Scene::TouchHierarchy(&GetObject());  // and the one it joins
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = parent_ ? parent_->GetLossyScale() : Vec3::One();
    // A world scale of 6 under a parent scale of 3 becomes a local 2; on an axis where the
    // parent's scale is 0, the world value is used as it is.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
  // When keepWorld is false no setter has run, and this is what makes this transform and its
  // descendants drop matrices built under the old parent.
  version_ = NextVersion();
  GetObject().RefreshHierarchyActive();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) {
    Log::Error("Transform GetChild: index " + std::to_string(index) + " out of range on '" + GetName() + "'");
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    // A root's index is its place among the scene's roots; 0 also covers an object with no scene
    // or not listed there.
    Scene* s = GetObject().GetScene();
    if (!s) return 0;
    auto roots = s->Roots();
    auto it = std::find(roots.begin(), roots.end(), &GetObject());
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
  }
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;  // root order is creation order
  auto& list = parent_->children_;
  std::erase(list, this);
  // Clamped after the removal: of three siblings two remain, so 2 or more means the end.
  // SetAsLastSibling relies on this when it passes the full count.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
  Scene::TouchHierarchy(&GetObject());
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

// An empty path gives this transform, and empty parts are skipped, so "A//B" equals "A/B". Each
// step takes the first match in sibling order and does not go back: if only the second of two
// children named "A" has a "B", "A/B" gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->GetObject().GetName() == part && !c->GetObject().IsDestroying()) { next = c; break; }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<Transform*>(at);
}

}  // namespace engine
