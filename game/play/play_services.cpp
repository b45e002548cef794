/*
 * Default services that need only the engine: templates are instantiated into the current scene,
 * materials copied and objects destroyed. A missing engine or path is logged and gives null. The
 * remaining calls do nothing until an installed service overrides them.
 */
#include "game/play/play_services.h"

#include "engine/core/log.h"

namespace proQuillo {

engine::SceneObject* PlayServices::ResourcesLoad(const std::string& path, engine::Vec3 pos, engine::Quat rota,
                                                 engine::Transform* parent) {
  engine::Engine* e = engine::Engine::Current();
  // Exists is asked before Load, and a null engine ends the test first. A non-null source
  // therefore also proves e is non-null for the return below.
  engine::SceneObject* source = e && e->GetTemplates().Exists(path) ? e->GetTemplates().Load(path) : nullptr;
  if (!source) {
    engine::Log::Info("MainManager __ResourcesLoad Resources load " + path + " is null");
    return nullptr;
  }
  return e->GetScene().Instantiate(*source, pos, rota, parent);
}

void PlayServices::DestroyObj(engine::SceneObject* obj) {
  // Uses the object's own scene, not the current one; null or an object without a scene is
  // ignored.
  if (obj && obj->GetScene()) obj->GetScene()->Destroy(obj);
}

std::shared_ptr<engine::Material> PlayServices::ResourcesLoadMaterial(const std::string& path) {
  engine::Engine* e = engine::Engine::Current();
  std::shared_ptr<engine::Material> mat = e && e->GetTemplates().Exists(path) ? engine::Material::LoadCopy(path) : nullptr;
  if (!mat) engine::Log::Info("MainManager __ResourcesLoad Resources load " + path + " is null");
  return mat;
}

// The callback is dropped without being run, so no caller may rely on it under these defaults.
void PlayServices::DelayCall(float, std::function<void()>) {}
void PlayServices::PlayAudio(int, bool, float) {}
engine::SceneObject* PlayServices::ShowEffect(const std::string&, engine::Vec3, engine::Vec3, float, engine::Transform*) {
  return nullptr;
}
void PlayServices::UIGetStarLevel(int) {}
void PlayServices::ShowPanelTips(const std::string&) {}
void PlayServices::HidePanel(const std::string&) {}

}  // namespace proQuillo
