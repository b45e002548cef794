#pragma once
// The placement of a scene object in its parent and in the world, and the hierarchy.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Transform : public Component {
 public:
  Vec3 GetLocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Quat GetLocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  Vec3 GetLocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }
  Vec3 GetLocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);

  Vec3 GetPosition() const;
  void SetPosition(Vec3 p);
  Quat GetRotation() const;
  void SetRotation(Quat q);
  Vec3 GetEulerAngles() const { return GetRotation().EulerAngles(); }
  void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
  Vec3 GetLossyScale() const;

  Vec3 Forward() const { return GetRotation() * Vec3::Forward(); }
  Vec3 Up() const { return GetRotation() * Vec3::Up(); }
  Vec3 Right() const { return GetRotation() * Vec3::Right(); }

  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(Vec3 p) const { return LocalToWorld().MultiplyPoint3x4(p); }
  Vec3 InverseTransformPoint(Vec3 p) const { return WorldToLocal().MultiplyPoint3x4(p); }
  Vec3 TransformDirection(Vec3 d) const { return GetRotation() * d; }

  void Translate(Vec3 delta) { SetPosition(GetPosition() + delta); }
  void Rotate(Vec3 eulerDeg) { SetLocalRotation(localRotation_ * Quat::Euler(eulerDeg)); }

  Transform* GetParent() const { return parent_; }
  // keepWorld: the object stays where it is in the world; otherwise its local placement is kept.
  void SetParent(Transform* parent, bool keepWorld = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  Transform* Root();
  bool IsChildOf(const Transform* ancestor) const;
  // "A/B/C" below this transform; sees inactive objects too.
  Transform* Find(std::string_view path) const;

  // Bumped on every change of this transform or an ancestor's; lets caches see movement.
  uint64_t Version() const {
    uint64_t v = version_;
    for (const Transform* p = parent_; p; p = p->parent_) v = v < p->version_ ? p->version_ : v;
    return v;
  }
  // The newest Version any transform has had: unchanged means nothing moved anywhere.
  static uint64_t LatestVersion();

 private:
  friend class SceneObject;
  friend class Scene;
  // Its place changed in a way the setters did not see (the scene linked it to a parent).
  void Touch();

  Vec3 localPosition_;              // in the parent's space
  Quat localRotation_;              // in the parent's space
  Vec3 localScale_ = Vec3::One();   // in the parent's space
  Transform* parent_ = nullptr;     // null for a root object
  std::vector<Transform*> children_;// in sibling order
  uint64_t version_ = 0;            // own change counter
  // LocalToWorld as of Version() == worldVersion_: most objects stand still, and every
  // child's world matrix starts from its parent's.
  mutable Mat4 world_;
  mutable uint64_t worldVersion_ = UINT64_MAX;
  // Its inverse, kept the same way: a body's parent is asked for it at every physics step.
  mutable Mat4 worldInverse_;
  mutable uint64_t worldInverseVersion_ = UINT64_MAX;
};

}  // namespace engine
