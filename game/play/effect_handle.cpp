#include "game/play/effect_handle.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/ui.h"
#include "game/play/tools_manager.h"
#include "hotfix/hot_fix_manager.h"

namespace proQuillo {
namespace {
constexpr const char* kLost = "***********EffectLost:";

// An effect whose destruction is pending (it lasts until the end of the frame) counts as gone.
engine::SceneObject* Live(const engine::Ref<engine::SceneObject>& ref) {
  engine::SceneObject* o = ref.Get();
  return o && !o->IsDestroying() ? o : nullptr;
}
}  // namespace

void EffectHandle::Init() {
  m_listObj.clear();
  m_listShown.clear();
  m_dicPool.clear();
}

void EffectHandle::ShowTextEffect(const std::string& name, engine::Vec3 pos, engine::Vec3 rota, float,
                                  engine::Transform* parent, const std::string& parameter, const Callback& callback) {
  // The text effects are archives of the data folder, loaded by the update stage's loader.
  Hotfix::HotFixManager::Instance().ABLoadObjAsync(name, pos, engine::Quat::Euler(rota), ParentOr(parent),
                                                   [parameter, callback](engine::SceneObject* obj) {
    if (!obj) return;
    if (engine::Transform* t = obj->GetTransform().Find("Canvas/Text"))
      if (auto* label = t->GetObject().GetComponent<engine::Text>()) label->SetText(parameter);
    if (callback) callback(obj);
  });
}

engine::Transform* EffectHandle::ParentOr(engine::Transform* parent) const {
  return parent ? parent : m_refs.m_tranEffectGroup.Get();
}

engine::SceneObject* EffectHandle::Spawn(const std::string& name, engine::Vec3 pos, engine::Vec3 rota,
                                         engine::Transform* parent) {
  return ToolsManager::Instance().ResourcesLoad("Effect/" + name, pos, engine::Quat::Euler(rota), parent);
}

engine::SceneObject* EffectHandle::Reuse(const std::string& name, engine::Vec3 pos, engine::Vec3 rota,
                                         engine::Transform* parent) {
  auto pool = m_dicPool.find(name);
  if (pool == m_dicPool.end()) return nullptr;
  auto& idle = pool->second;
  // Idle effects destroyed since (with the scene, say) are dropped as they are met.
  while (!idle.empty() && !Live(idle.front())) idle.erase(idle.begin());
  if (idle.empty()) return nullptr;
  engine::SceneObject* obj = idle.front().Get();
  idle.erase(idle.begin());
  // Placed as a fresh copy would be: under the parent, the template's scale, then on (which
  // plays its particles again).
  engine::Transform& t = obj->GetTransform();
  if (t.GetParent() != parent) t.SetParent(parent, false);
  engine::Engine* e = engine::Engine::Current();
  if (engine::SceneObject* source = e ? e->GetTemplates().Load("Effect/" + name) : nullptr)
    t.SetLocalScale(source->GetTransform().GetLocalScale());
  t.SetPosition(pos);
  t.SetRotation(engine::Quat::Euler(rota));
  obj->SetActive(true);
  return obj;
}

uint64_t EffectHandle::List(engine::SceneObject* obj, const std::string& name, bool once) {
  uint64_t show = ++m_nShows;
  engine::Ref<engine::SceneObject> ref(obj);
  if (once && obj) {
    auto it = std::find(m_listObj.begin(), m_listObj.end(), ref);
    if (it != m_listObj.end()) {
      m_listShown[static_cast<size_t>(it - m_listObj.begin())] = {name, show};
      return show;
    }
  }
  m_listObj.push_back(ref);
  m_listShown.push_back({name, show});
  return show;
}

bool EffectHandle::StillShowing(const engine::Ref<engine::SceneObject>& ref, uint64_t show) const {
  if (!Live(ref)) return false;
  for (size_t i = 0; i < m_listObj.size(); ++i)
    if (m_listObj[i] == ref && m_listShown[i].show == show) return true;
  return false;
}

engine::SceneObject* EffectHandle::ShowEffect(const std::string& name, engine::Vec3 pos, engine::Vec3 rota,
                                              float lifeSeconds, engine::Transform* parent, const Callback& callback) {
  engine::Transform* where = ParentOr(parent);
  engine::SceneObject* obj = Reuse(name, pos, rota, where);
  if (!obj) obj = Spawn(name, pos, rota, where);
  if (!obj) engine::Log::Info(kLost + name);
  engine::Ref<engine::SceneObject> ref(obj);
  uint64_t show = List(obj, name, false);
  // The removal belongs to this showing: the effect may be taken back by RemoveAtAll and
  // shown again for someone else before it comes due.
  if (lifeSeconds > 0)
    ToolsManager::Instance().DelayCall(lifeSeconds, [this, ref, show] {
      if (StillShowing(ref, show)) RemoveMySelf(ref);
    });
  if (callback) callback(obj);
  return obj;
}

engine::SceneObject* EffectHandle::ShowEffectPool(const std::string& name, engine::Vec3 pos, engine::Vec3 rota,
                                                  float lifeSeconds, engine::Transform* parent,
                                                  const Callback& callback) {
  engine::Transform* where = ParentOr(parent);
  engine::SceneObject* obj = Reuse(name, pos, rota, where);
  if (!obj) obj = Spawn(name, pos, rota, where);
  if (!obj) {
    engine::Log::Info(kLost + name);
    return nullptr;
  }
  engine::Ref<engine::SceneObject> ref(obj);
  uint64_t show = List(obj, name, true);
  if (lifeSeconds > 0) {
    ToolsManager::Instance().DelayCall(lifeSeconds, [this, ref, name, show] {
      if (StillShowing(ref, show)) Keep(ref.Get(), name);
    });
  }
  if (callback) callback(obj);
  return obj;
}

void EffectHandle::Keep(engine::SceneObject* obj, const std::string& name) {
  ToolsManager::SwitchObj(obj, false);
  engine::Ref<engine::SceneObject> ref(obj);
  auto& idle = m_dicPool[name];
  if (std::find(idle.begin(), idle.end(), ref) == idle.end()) idle.push_back(ref);
}

void EffectHandle::RemoveMySelf(const engine::Ref<engine::SceneObject>& obj) {
  engine::SceneObject* o = Live(obj);
  if (!o) return;
  auto it = std::find(m_listObj.begin(), m_listObj.end(), obj);
  if (it != m_listObj.end()) {
    m_listShown.erase(m_listShown.begin() + (it - m_listObj.begin()));
    m_listObj.erase(it);
  }
  ToolsManager::DestroyObj(o);
}

void EffectHandle::RemoveAtAll() {
  // Newest first, each switched off and kept idle under its name: the next level's pops
  // take them again instead of copying the template anew.
  for (size_t i = m_listObj.size(); i-- > 0;)
    if (engine::SceneObject* o = Live(m_listObj[i])) Keep(o, m_listShown[i].name);
  m_listObj.clear();
  m_listShown.clear();
}

}  // namespace proQuillo
