#pragma once
// EffectHandle: particle effects spawned by name from the templates "Effect/<name>", under
// the entry component's effect group unless another parent is given. Live effects are kept
// in spawn order so that RemoveAtAll (every level build, replay and exit) clears them all:
// it switches them off and keeps them idle per name, and the next request of that name
// takes an idle one (placed, scaled and played as a fresh copy) instead of copying the
// template again. Timed ones remove themselves after their lifetime through a delayed call;
// ShowEffectPool's timed ones are kept idle instead. ShowTextEffect places a text effect from a resource
// archive of the data folder (content the update can replace) and writes its text.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"
#include "game/play/main_mono_refs.h"

namespace proQuillo {

class MainMono;

class EffectHandle {
 public:
  using Callback = std::function<void(engine::SceneObject*)>;
  void SetCom(MainMono* com, const MainMonoRefs& refs) {
    Com = com;
    m_refs = refs;
  }
  // Starts with no live effect and no pool.
  void Init();

  // Spawns the effect at pos with Euler rotation rota; lifeSeconds <= 0 means it lives until
  // RemoveAtAll. A missing template logs "***********EffectLost:<name>" and gives null, which
  // is still handed to the callback.
  engine::SceneObject* ShowEffect(const std::string& name, engine::Vec3 pos, engine::Vec3 rota, float lifeSeconds,
                                  engine::Transform* parent = nullptr, const Callback& callback = nullptr);
  // The same through the idle pool of name.
  engine::SceneObject* ShowEffectPool(const std::string& name, engine::Vec3 pos, engine::Vec3 rota, float lifeSeconds,
                                      engine::Transform* parent = nullptr, const Callback& callback = nullptr);
  // Loads name from its archive at pos with Euler rotation rota (lifeSeconds is not used) and,
  // once it is there, writes parameter into the label at its "Canvas/Text" and hands it to
  // the callback. Returns at once; the effect is not one of the live effects RemoveAtAll
  // clears, so the caller decides when it goes.
  void ShowTextEffect(const std::string& name, engine::Vec3 pos, engine::Vec3 rota, float lifeSeconds,
                      engine::Transform* parent, const std::string& parameter, const Callback& callback = nullptr);
  void HideEffect(engine::SceneObject* obj) { RemoveMySelf(obj); }
  // Switches every live effect off, newest first, and keeps it idle for its name.
  void RemoveAtAll();

  MainMono* Com = nullptr;                                            // the scene entry component
  std::vector<engine::Ref<engine::SceneObject>> m_listObj;            // live effects, spawn order
  std::map<std::string, std::vector<engine::Ref<engine::SceneObject>>> m_dicPool;  // idle effects per name

 private:
  engine::SceneObject* Spawn(const std::string& name, engine::Vec3 pos, engine::Vec3 rota, engine::Transform* parent);
  engine::Transform* ParentOr(engine::Transform* parent) const;
  // Takes obj out of the live list and destroys it; an effect already gone is left alone.
  void RemoveMySelf(const engine::Ref<engine::SceneObject>& obj);
  // An idle effect of name switched on again at pos under parent; null when there is none.
  engine::SceneObject* Reuse(const std::string& name, engine::Vec3 pos, engine::Vec3 rota, engine::Transform* parent);
  // Switches obj off and keeps it idle for name.
  void Keep(engine::SceneObject* obj, const std::string& name);

  // Lists obj as live and returns the number of this showing; once: an effect listed
  // already keeps its place and takes the new number.
  uint64_t List(engine::SceneObject* obj, const std::string& name, bool once);
  // Whether ref is still live and listed for that showing.
  bool StillShowing(const engine::Ref<engine::SceneObject>& ref, uint64_t show) const;

  struct Shown {
    std::string name;  // of the effect template
    uint64_t show;     // which showing, for its timed end
  };
  std::vector<Shown> m_listShown;  // beside each entry of m_listObj
  uint64_t m_nShows = 0;

  MainMonoRefs m_refs;
};

}  // namespace proQuillo
