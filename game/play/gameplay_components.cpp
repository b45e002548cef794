/*
 * Enters the gameplay components in the global registry, along with the fields that can be reached
 * by name. The strings are what scene and template files refer to, so renaming a class or member
 * in C++ must leave them unchanged, or existing files no longer match.
 */
#include "game/play/gameplay_components.h"

#include "engine/core/component_registry.h"
#include "engine/render/render_target_field.h"
#include "game/play/model_get_picture.h"
#include "game/play/balloon.h"
#include "game/play/path_sphere_behav.h"
#include "game/play/saw_tooth_be_hav.h"
#include "game/play/zone_flow.h"

namespace proQuillo {

void RegisterGameplayComponents() {
  auto& registry = engine::ComponentRegistry::Global();
  registry.Register<SawToothBeHav>("proQuillo.SawToothBeHav");
  registry.Register<Balloon>("proQuillo.Balloon").Field("m_strNeedColName", &Balloon::m_strNeedColName);
  registry.Register<PathSphereBehav>("proQuillo.PathSphereBehav").Field("index", &PathSphereBehav::index);
  registry.Register<ModelGetPicture>("proQuillo.ModelGetPicture").Field("render", &ModelGetPicture::render);
  registry.Register<ZoneFlow>("proQuillo.ZoneFlow")
      .Field("speed", &ZoneFlow::speed)
      .Field("rows", &ZoneFlow::rows)
      .Field("perRow", &ZoneFlow::perRow);
}

}  // namespace proQuillo
