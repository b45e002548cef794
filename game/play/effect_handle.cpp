#include "game/play/effect_handle.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/ui.h"
#include "game/play/tools_manager.h"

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
  m_dicPool.clear();
}

namespace {
EffectHandle::BundleObjectLoader& BundleLoader() {
  static EffectHandle::BundleObjectLoader loader;
  return loader;
}
}  // namespace

void EffectHandle::SetBundleLoader(BundleObjectLoader loader) { BundleLoader() = std::move(loader); }

void EffectHandle::ShowTextEffect(const std::string& name, engine::Vec3 pos, engine::Vec3 rota, float,
                                  engine::Transform* parent, const std::string& parameter, const Callback& callback) {
  if (!BundleLoader()) return engine::Log::Info("EffectHandle ShowTextEffect: no archive loader for " + name);
  BundleLoader()(name, pos, engine::Quat::Euler(rota), ParentOr(parent), [parameter, callback](engine::SceneObject* obj) {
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

engine::SceneObject* EffectHandle::ShowEffect(const std::string& name, engine::Vec3 pos, engine::Vec3 rota,
                                              float lifeSeconds, engine::Transform* parent, const Callback& callback) {
  engine::SceneObject* obj = Spawn(name, pos, rota, ParentOr(parent));
  if (!obj) engine::Log::Info(kLost + name);
  engine::Ref<engine::SceneObject> ref(obj);
  m_listObj.push_back(ref);
  if (lifeSeconds > 0) ToolsManager::Instance().DelayCall(lifeSeconds, [this, ref] { RemoveMySelf(ref); });
  if (callback) callback(obj);
  return obj;
}

engine::SceneObject* EffectHandle::ShowEffectPool(const std::string& name, engine::Vec3 pos, engine::Vec3 rota,
                                                  float lifeSeconds, engine::Transform* parent,
                                                  const Callback& callback) {
  engine::Transform* where = ParentOr(parent);
  engine::SceneObject* obj = nullptr;
  auto pool = m_dicPool.find(name);
  if (pool == m_dicPool.end()) {
    obj = Spawn(name, pos, rota, where);
    m_dicPool.emplace(name, std::vector<engine::Ref<engine::SceneObject>>{});
  } else {
    auto& idle = pool->second;
    // Idle effects destroyed since (a RemoveAtAll) are dropped as they are met.
    while (!idle.empty() && !Live(idle.front())) idle.erase(idle.begin());
    if (idle.empty()) {
      obj = Spawn(name, pos, rota, where);
    } else {
      obj = idle.front().Get();
      idle.erase(idle.begin());
      obj->SetActive(true);
      obj->GetTransform().SetPosition(pos);
      obj->GetTransform().SetRotation(engine::Quat::Euler(rota));
    }
  }

  if (!obj) {
    engine::Log::Info(kLost + name);
    return nullptr;
  }
  engine::Ref<engine::SceneObject> ref(obj);
  if (std::find(m_listObj.begin(), m_listObj.end(), ref) == m_listObj.end()) m_listObj.push_back(ref);
  if (lifeSeconds > 0) {
    ToolsManager::Instance().DelayCall(lifeSeconds, [this, ref, name] {
      engine::SceneObject* o = Live(ref);
      if (!o) return;  // removed meanwhile: nothing to put back
      ToolsManager::SwitchObj(o, false);
      m_dicPool[name].push_back(ref);
    });
  }
  if (callback) callback(obj);
  return obj;
}

void EffectHandle::RemoveMySelf(const engine::Ref<engine::SceneObject>& obj) {
  engine::SceneObject* o = Live(obj);
  if (!o) return;
  auto it = std::find(m_listObj.begin(), m_listObj.end(), obj);
  if (it != m_listObj.end()) m_listObj.erase(it);
  ToolsManager::DestroyObj(o);
}

void EffectHandle::RemoveAtAll() {
  for (size_t i = m_listObj.size(); i-- > 0;) {
    if (i >= m_listObj.size()) continue;
    engine::Ref<engine::SceneObject> ref = m_listObj[i];
    if (Live(ref)) RemoveMySelf(ref);
  }
  m_listObj.clear();
}

}  // namespace proQuillo
