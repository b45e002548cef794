#pragma once
// ABHandle: loads resource archives from the data folder's platform folder, keeps each by
// its name for the rest of the process, and places a new copy of its main object in the
// scene for every request. "Effect/Star" and "Star" are the same archive. Requests made
// while the archive is on its way all get their copy once it arrives; an archive that
// cannot be fetched or opened gives no callback, now or later.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/archive.h"
#include "engine/web/archive_fetches.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Hotfix {

class HotFixMono;

class ABHandle {
 public:
  engine::Ref<HotFixMono> Com;  // host of the archive fetches

  void Init();
  void SetCom(HotFixMono* com);
  void ABLoadObjAsync(const std::string& str, engine::Vec3 pos, engine::Quat rota, engine::Transform* parent,
                      std::function<void(engine::SceneObject*)> callback);
  bool CheckIsLoad(const std::string& str) const { return fetches_.Started(str); }
  // Loaded archives by name, and the URLs whose fetch has started.
  const std::map<std::string, engine::ArchiveRef>& ABDic() const { return fetches_.Archives(); }
  const std::vector<std::string>& isLoadBundle() const { return fetches_.StartedUrls(); }
  // The text after the last "/", or the whole text.
  static std::string FromPathGetName(const std::string& path);

 private:
  engine::ArchiveFetches fetches_;
};

}  // namespace Hotfix
