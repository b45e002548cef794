/*
 * Fetches an archive by name and places a copy of its main object in the scene. ABLoadObjAsync
 * derives name and location from the path and leaves the waiting to fetches_, whose callback makes
 * the copy.
 */
#include "hotfix/ab_handle.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "hotfix/hot_fix_manager.h"
#include "hotfix/hot_fix_mono.h"

namespace Hotfix {

void ABHandle::Init() { fetches_.Clear(); }

void ABHandle::SetCom(HotFixMono* com) { Com = engine::Ref<HotFixMono>(com); }

std::string ABHandle::FromPathGetName(const std::string& path) { return engine::ArchiveFetches::NameOf(path); }

void ABHandle::ABLoadObjAsync(const std::string& str, engine::Vec3 pos, engine::Quat rota, engine::Transform* parent,
                              std::function<void(engine::SceneObject*)> callback) {
  const std::string name = FromPathGetName(str);
  const std::string url =
      HotFixManager::Instance().GetReadPersistentABPath().value_or("") + name + std::string(kArchiveSuffix);
  // Held as a handle because the parent may be destroyed before the archive arrives.
  engine::Ref<engine::Transform> under(parent);
  fetches_.Request(
      Com.Get(), name, url,
      [pos, rota, under, hasParent = parent != nullptr, callback](const engine::ArchiveRef& archive) {
        engine::Engine* eng = engine::Engine::Current();
        // hasParent tells a destroyed parent from one never given: the first drops the request
        // without running the callback, the second instantiates with no parent.
        if (!eng || (hasParent && !under)) return;
        engine::SceneObject* copy = archive->InstantiateMain(*eng, pos, rota, under.Get());
        if (callback) callback(copy);
      },
      "加载资源出错:");  // (logged) the prefix of a load error's line
}

}  // namespace Hotfix
