#pragma once
// What the gameplay classes ask of the services around them: the tools facade (resources,
// delayed calls, audio, effects), and the panel manager. Gameplay calls
// them only through this one narrow seam, so that the facade owners plug their real services
// in (Install) and tests can watch the calls.
//
// The base class does what the engine alone can do honestly: resources (templates and materials)
// are loaded from the content folder, objects destroyed. Everything else is absent until a service is
// installed: no sound, no effect (ShowEffect gives null, as for a missing effect), no panel, no
// delayed call.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "game/data/installed.h"

namespace proQuillo {

class PlayServices : public Installed<PlayServices> {
 public:
  virtual ~PlayServices() = default;

  // Tools facade: resources.
  // Instantiates the template at path; logs "MainManager __ResourcesLoad Resources load <path>
  // is null" and returns null when there is none.
  virtual engine::SceneObject* ResourcesLoad(const std::string& path, engine::Vec3 pos, engine::Quat rota,
                                             engine::Transform* parent);
  virtual void DestroyObj(engine::SceneObject* obj);
  // A new copy of the material at path (each call its own); null with the same log line as
  // ResourcesLoad when there is none.
  virtual std::shared_ptr<engine::Material> ResourcesLoadMaterial(const std::string& path);

  // Tools facade: delayed calls (the delayed-call handler).
  virtual void DelayCall(float seconds, std::function<void()> callback);
  // Drops every pending delayed call, if the delayed-call handler exists.
  virtual void RemoveAllDelay() {}

  // Tools facade: audio and effects.
  virtual void PlayAudio(int index, bool loop, float pitch);
  // The effect "Effect/<name>" at pos; null parent means the effect group. Null when missing.
  virtual engine::SceneObject* ShowEffect(const std::string& name, engine::Vec3 pos, engine::Vec3 rota,
                                          float lifeSeconds, engine::Transform* parent);

  // Panel manager.
  virtual void UIGetStarLevel(int level);              // UIManager.GetStarLevel
  virtual void ShowPanelTips(const std::string& name);  // ShowPanel(name, panelLevel Tips)
  virtual void HidePanel(const std::string& name);
};

}  // namespace proQuillo
