#pragma once
// ABHandle (the game's archive loader): resource archives of the data folder's platform
// folder, cached by name. Beside the update module's loader it loads at once from the file
// (objects by name, materials, textures, panels on the panel canvas) and asynchronously on
// the entry component (placed copies, panels, the main object itself). "Effect/Star" and
// "Star" are the same archive. A cached archive stays for the process; a file that did not
// open is tried again on the next call.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/archive.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/web/archive_fetches.h"
#include "game/play/main_mono_refs.h"

namespace proQuillo {

class ABHandle {
 public:
  using ObjectCallback = std::function<void(engine::SceneObject*)>;

  void Init();
  // The entry component hosts the asynchronous fetches; the refs give the panel canvas.
  void SetCom(const MainMonoRefs& refs) { m_refs = refs; }
  void RemoveAtAll() {}
  bool CheckIsLoad(const std::string& str) const { return fetches_.Started(str); }
  static std::string FromPathGetName(const std::string& path);

  // At once: a copy of the object named after the archive, at pos and rota under parent.
  engine::SceneObject* ABLoadObj(const std::string& str, engine::Vec3 pos, engine::Quat rota, engine::Transform* parent);
  engine::SceneObject* ABLoad(const std::string& str, engine::Vec3 pos, engine::Quat rota, engine::Transform* parent) {
    return ABLoadObj(str, pos, rota, parent);
  }
  // At once: a copy of the material or texture named after the archive. The material is read
  // once and kept; every call gets its own copy of it (sharing its texture), so a caller
  // that recolours its copy changes no one else's.
  std::shared_ptr<engine::Material> ABLoadMaterial(const std::string& str);
  std::shared_ptr<engine::Texture> ABLoadTexture(const std::string& str);
  // At once: the object named after the archive on the panel canvas, under "Tips" for level
  // 2 and "Normal" for level 0, at the anchor.
  engine::SceneObject* ABLoadPanel(const std::string& str, int level);

  // Later: a copy of the archive's main object, placed as the calls at once place theirs.
  void ABLoadObjAsync(const std::string& str, engine::Vec3 pos, engine::Quat rota, engine::Transform* parent,
                      ObjectCallback callback);
  void ABLoadPanelAsync(const std::string& str, ObjectCallback callback, int level);
  // Later: the archive's main object itself (no copy, no placement).
  void ABLoadAnyAsync(const std::string& str, ObjectCallback callback);

 private:
  // The cached archive of name, or the one its file holds (cached then).
  engine::ArchiveRef ABLoadFile(const std::string& name, bool logPath);
  std::string FilePath(const std::string& name) const;
  std::string Url(const std::string& name) const;
  // Puts a panel copy under the canvas layer of level, at the anchor.
  void PlacePanel(engine::SceneObject* panel, int level) const;

  MainMonoRefs m_refs;
  engine::ArchiveFetches fetches_;  // ABDic and isLoadBundle
  std::map<std::string, std::shared_ptr<const engine::Material>> materials_;  // read once, by archive name
};

}  // namespace proQuillo
