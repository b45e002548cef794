#pragma once
// The tools facade behind the gameplay seam: resources, destruction, delayed calls, sounds
// and effects go to ToolsManager's services. The panel calls keep the seam's defaults; whoever
// owns those derives from this class and installs that instead.
#include "game/play/play_services.h"

namespace proQuillo {

class ToolsPlayServices : public PlayServices {
 public:
  engine::SceneObject* ResourcesLoad(const std::string& path, engine::Vec3 pos, engine::Quat rota,
                                     engine::Transform* parent) override;
  void DestroyObj(engine::SceneObject* obj) override;
  std::shared_ptr<engine::Material> ResourcesLoadMaterial(const std::string& path) override;
  void DelayCall(float seconds, std::function<void()> callback) override;
  void RemoveAllDelay() override;
  void PlayAudio(int index, bool loop, float pitch) override;
  engine::SceneObject* ShowEffect(const std::string& name, engine::Vec3 pos, engine::Vec3 rota, float lifeSeconds,
                                  engine::Transform* parent) override;
};

}  // namespace proQuillo
