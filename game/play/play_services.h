#pragma once
// What the gameplay classes ask of the services around them: the tools facade (resources,
// delayed calls, audio, effects), the panel manager and the platform facade. Gameplay calls
// them only through this one narrow seam, so that the facade owners plug their real services
// in (Install) and tests can watch the calls.
//
// The base class does what the engine alone can do honestly: resources are loaded from the
// templates and instantiated, objects destroyed. Everything else is absent until a service is
// installed: no sound, no effect (ShowEffect gives null, as for a missing effect), no panel,
// no vibration, no delayed call.
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/math/math.h"

namespace proQuillo {

class PlayServices {
 public:
  virtual ~PlayServices() = default;

  // The installed services (the base instance when none is).
  static PlayServices& Get();
  // Installs services; null goes back to the base instance. The caller keeps ownership.
  static void Install(PlayServices* services);

  // Tools facade: resources.
  // Instantiates the template at path; logs "MainManager __ResourcesLoad Resources load <path>
  // is null" and returns null when there is none.
  virtual engine::SceneObject* ResourcesLoad(const std::string& path, engine::Vec3 pos, engine::Quat rota,
                                             engine::Transform* parent);
  virtual void DestroyObj(engine::SceneObject* obj);

  // Tools facade: delayed calls (the delayed-call handler).
  virtual void DelayCall(float seconds, std::function<void()> callback);
  // Drops every pending delayed call, if the delayed-call handler exists.
  virtual void RemoveAllDelay() {}

  // Tools facade: audio and effects.
  virtual void PlayAudio(int index, bool loop, float pitch);
  // The effect "Effect/<name>" at pos; null parent means the effect group. Null when missing.
  virtual engine::SceneObject* ShowEffect(const std::string& name, engine::Vec3 pos, engine::Vec3 rota,
                                          float lifeSeconds, engine::Transform* parent);

  // User interface: whether the pointer (the first touch's finger) is over a UI element.
  virtual bool IsPointerOverUI() { return false; }

  // Panel manager.
  virtual void UIGetStarLevel(int level);              // UIManager.GetStarLevel
  virtual void ShowPanelTips(const std::string& name);  // ShowPanel(name, panelLevel Tips)
  virtual void HidePanel(const std::string& name);

  // Platform facade.
  virtual void Shock(int time, int size);  // TuvoGame.Shock: vibrate the phone
};

}  // namespace proQuillo
