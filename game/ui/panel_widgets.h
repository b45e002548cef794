#pragma once
// Small helpers the panels share: finding a widget below the panel by path, switching an
// object only when its state differs, and the banner check that most panels run.
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/ui.h"

namespace proQuillo {

// The component of kind T on the object at path below root (inactive objects too); an empty
// handle when root, the object or the component is missing. Widgets are held as handles, so a
// panel whose scene object is gone sees them as absent instead of following a stale pointer.
template <class T>
engine::Ref<T> FindWidget(engine::Transform* root, std::string_view path) {
  engine::Transform* t = root ? root->Find(path) : nullptr;
  return engine::Ref<T>(t ? t->GetObject().GetComponent<T>() : nullptr);
}

inline engine::Ref<engine::Transform> FindTran(engine::Transform* root, std::string_view path) {
  return engine::Ref<engine::Transform>(root ? root->Find(path) : nullptr);
}

// Sets the object's own active flag when it differs; a missing object is the line
// "tran can not be null".
void SwitchShow(engine::SceneObject* obj, bool show);
void SwitchShow(const engine::Ref<engine::Transform>& tran, bool show);

// When the host shows no banner, asks it for one covering the full banner height.
void BannerCheck();

// A switch drawn as its state: its "Knob" at the on (right) or off (left) end, and its "OnText"
// or its "Off" label shown. Missing parts are skipped.
void DrawSwitch(const engine::Ref<engine::Toggle>& toggle);

}  // namespace proQuillo
