#include "hotfix/ab_handle.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "hotfix/hot_fix_manager.h"
#include "hotfix/hot_fix_mono.h"

namespace Hotfix {

void ABHandle::Init() {
  ABDic.clear();
  isLoadBundle.clear();
  waiting_.clear();
}

void ABHandle::SetCom(HotFixMono* com) { Com = engine::Ref<HotFixMono>(com); }

std::string ABHandle::FromPathGetName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ABHandle::CheckIsLoad(const std::string& str) const {
  return std::find(isLoadBundle.begin(), isLoadBundle.end(), str) != isLoadBundle.end();
}

void ABHandle::Place(const engine::Archive& archive, const Request& request) const {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng || (request.hasParent && !request.parent)) return;
  engine::SceneObject* copy = archive.InstantiateMain(*eng, request.pos, request.rota, request.parent.Get());
  if (request.callback) request.callback(copy);
}

void ABHandle::ABLoadObjAsync(const std::string& str, engine::Vec3 pos, engine::Quat rota, engine::Transform* parent,
                              std::function<void(engine::SceneObject*)> callback) {
  const std::string name = FromPathGetName(str);
  Request request{pos, rota, engine::Ref<engine::Transform>(parent), parent != nullptr, std::move(callback)};
  if (auto it = ABDic.find(name); it != ABDic.end()) return Place(*it->second, request);

  const std::string url =
      HotFixManager::Instance().GetReadPersistentABPath().value_or("") + name + std::string(kArchiveSuffix);
  if (CheckIsLoad(url)) {
    // On its way: this request is served when it arrives. A fetch that failed keeps no
    // waiting list, so later requests for it stay unanswered.
    if (auto it = waiting_.find(url); it != waiting_.end()) it->second.push_back(std::move(request));
    return;
  }
  if (!Com) return;
  isLoadBundle.push_back(url);
  waiting_[url].push_back(std::move(request));
  Com->GetAssetBundle(url, [this, name, url](engine::ArchiveRef archive) {
    std::vector<Request> requests = std::move(waiting_[url]);
    waiting_.erase(url);
    if (!archive || archive->MainPath().empty()) return;
    ABDic[name] = archive;
    for (const Request& r : requests) Place(*archive, r);
  });
}

}  // namespace Hotfix
