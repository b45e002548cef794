/*
 * Gives a scene object its update host and makes the module's components known to the registry
 * under their scene-file names.
 */
#include "hotfix/hotfix_create_mono.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "hotfix/hot_fix_manager.h"
#include "hotfix/hot_fix_mono.h"
#include "hotfix/title_screen.h"

namespace Hotfix {

void HotfixCreateMono::OnCreate() {
  // The host is made first, while this component still gives access to its object; removing itself
  // comes last.
  HotFixManager::Instance().CreateMono(&GetObject());
  GetScene()->Destroy(this);
}

void RegisterHotfixComponents() {
  // Later calls return at once, so each name is registered a single time.
  static bool done = false;
  if (done) return;
  done = true;
  auto& registry = engine::ComponentRegistry::Global();
  registry.Register<HotFixMono>("Hotfix.HotFixMono");
  registry.Register<HotfixCreateMono>("Hotfix.HotfixCreateMono");
  registry.Register<RoteMySelfMono>("Hotfix.RoteMySelfMono");
  registry.Register<LoadAnimMono>("Hotfix.LoadAnimMono");
  // The field names are strings as well, so renaming a member here leaves the name in scene files
  // unchanged.
  registry.Register<PanelLoadHandle>("Hotfix.PanelLoadHandle")
      .Field("camera", &PanelLoadHandle::camera)
      .Field("mono", &PanelLoadHandle::mono)
      .Field("Obj", &PanelLoadHandle::Obj)
      .Field("cam", &PanelLoadHandle::cam)
      .Field("AS", &PanelLoadHandle::AS)
      .Field("btnEnter", &PanelLoadHandle::btnEnter);
}

}  // namespace Hotfix
