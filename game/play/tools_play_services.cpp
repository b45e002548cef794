/*
 * Forwards each gameplay request to ToolsManager with its arguments unchanged and hands back
 * whatever that returns, so this class keeps no state and code that knows only the PlayServices
 * interface still reaches the one shared manager.
 */
#include "game/play/tools_play_services.h"

#include "game/play/tools_manager.h"

namespace proQuillo {

engine::SceneObject* ToolsPlayServices::ResourcesLoad(const std::string& path, engine::Vec3 pos, engine::Quat rota,
                                                      engine::Transform* parent) {
  return ToolsManager::Instance().ResourcesLoad(path, pos, rota, parent);
}

// A static function of ToolsManager, so unlike the other calls here this one does not go through
// Instance().
void ToolsPlayServices::DestroyObj(engine::SceneObject* obj) { ToolsManager::DestroyObj(obj); }

std::shared_ptr<engine::Material> ToolsPlayServices::ResourcesLoadMaterial(const std::string& path) {
  return ToolsManager::Instance().ResourcesLoadMaterial(path);
}

void ToolsPlayServices::DelayCall(float seconds, std::function<void()> callback) {
  // The callback arrived by value, so moving it passes its captures on without a second copy; it
  // must not be used after this line.
  ToolsManager::Instance().DelayCall(seconds, std::move(callback));
}

void ToolsPlayServices::RemoveAllDelay() { ToolsManager::Instance().RemoveAllDelay(); }

void ToolsPlayServices::PlayAudio(int index, bool loop, float pitch) {
  ToolsManager::Instance().PlayAudio(index, loop, pitch);
}

engine::SceneObject* ToolsPlayServices::ShowEffect(const std::string& name, engine::Vec3 pos, engine::Vec3 rota,
                                                   float lifeSeconds, engine::Transform* parent) {
  return ToolsManager::Instance().ShowEffect(name, pos, rota, lifeSeconds, parent);
}

}  // namespace proQuillo
