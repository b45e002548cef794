/*
 * Turns asset names into archives, and archives into scene objects, materials and textures. The
 * loaders first reduce a path to its bare name, which is the key of both caches and the stem of
 * the file name and the URL. Calls that load at once go through ABLoadFile, while the asynchronous
 * ones give fetches_ a callback to run on the archive. SetCom has to come before panels and
 * asynchronous loads, which take the canvas and the host from m_refs.
 */
#include "game/play/ab_handle.h"

#include "engine/assets/archive_texture.h"
#include "engine/core/app_paths.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/ui.h"

namespace proQuillo {

namespace {
constexpr const char* kSuffix = ".assetbundle";
engine::Engine* Eng() { return engine::Engine::Current(); }
}  // namespace

void ABHandle::Init() {
  fetches_.Clear();
  // Cleared together with the archives, so that no material stays behind from an archive that was
  // dropped.
  materials_.clear();
}

std::string ABHandle::FromPathGetName(const std::string& path) { return engine::ArchiveFetches::NameOf(path); }

std::string ABHandle::FilePath(const std::string& name) const {
  // No separator is added, so the platform path has to end with one. Without a platform path,
  // "Star" gives the relative name "Star.assetbundle".
  return engine::AppPaths::Get().DataPlatformPath().value_or("") + name + kSuffix;
}

std::string ABHandle::Url(const std::string& name) const {
  return engine::AppPaths::Get().DataPlatformUrl().value_or("") + name + kSuffix;
}

engine::ArchiveRef ABHandle::ABLoadFile(const std::string& name, bool logPath) {
  // A cached archive returns before the path is built or logged, so the log shows only real
  // attempts to open a file.
  if (engine::ArchiveRef cached = fetches_.Cached(name)) return cached;
  const std::string path = FilePath(name);
  if (logPath) engine::Log::Info("加载地址:" + path);
  engine::ArchiveRef archive = engine::Archive::FromFile(path);
  if (archive) fetches_.Cache(name, archive);
  return archive;
}

engine::SceneObject* ABHandle::ABLoadObj(const std::string& str, engine::Vec3 pos, engine::Quat rota,
                                         engine::Transform* parent) {
  const std::string name = FromPathGetName(str);
  engine::ArchiveRef archive = ABLoadFile(name, false);
  engine::Engine* eng = Eng();
  if (!archive || !eng) return nullptr;
  // The object is loaded among the templates and the caller gets a scene copy, so changes to the
  // copy leave the template as it is.
  engine::SceneObject* object = archive->LoadObject(eng->GetTemplates(), name);
  return object ? eng->GetScene().Instantiate(*object, pos, rota, parent) : nullptr;
}

std::shared_ptr<engine::Material> ABHandle::ABLoadMaterial(const std::string& str) {
  const std::string name = FromPathGetName(str);
  // Looked up before the archive, so a repeated call neither opens a file nor parses text.
  if (auto kept = materials_.find(name); kept != materials_.end()) return kept->second->Clone();
  engine::ArchiveRef archive = ABLoadFile(name, false);
  // A missing archive and a missing asset both end as no text, so one test covers both.
  std::optional<std::string> text = archive ? archive->LoadAsset(name, engine::AssetKind::Object) : std::nullopt;
  if (!text) return nullptr;
  std::string error;
  std::shared_ptr<engine::Material> material = engine::Material::Parse(*text, archive->Label(), error);
  if (!material) {
    engine::Log::Warning("ABHandle ABLoadMaterial " + name + ": " + error);
    return nullptr;
  }
  // Kept only after a successful parse; a material that failed is read again on the next call.
  materials_[name] = material;
  return material->Clone();
}

std::shared_ptr<engine::Texture> ABHandle::ABLoadTexture(const std::string& str) {
  const std::string name = FromPathGetName(str);
  engine::ArchiveRef archive = ABLoadFile(name, false);
  // Textures are not kept here as materials are, so each call goes back to the archive.
  return archive ? engine::LoadArchiveTexture(*archive, name) : nullptr;
}

void ABHandle::PlacePanel(engine::SceneObject* panel, int level) const {
  engine::Transform* canvas = m_refs.m_tranCanvas.Get();
  if (!panel || !canvas) return;
  // Levels other than 0 and 2 have no layer, and a layer may be missing from the canvas; in both
  // cases the panel goes directly under the canvas.
  engine::Transform* layer = level == 2 ? canvas->Find("Tips") : level == 0 ? canvas->Find("Normal") : nullptr;
  panel->GetTransform().SetParent(layer ? layer : canvas, false);
  if (auto* rect = panel->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0, 0});
}

engine::SceneObject* ABHandle::ABLoadPanel(const std::string& str, int level) {
  const std::string name = FromPathGetName(str);
  engine::ArchiveRef archive = ABLoadFile(name, true);
  engine::Engine* eng = Eng();
  // The canvas is tested before LoadObject, so no template is loaded for a panel that has nowhere
  // to go.
  if (!archive || !eng || !m_refs.m_tranCanvas) return nullptr;
  engine::SceneObject* object = archive->LoadObject(eng->GetTemplates(), name);
  if (!object) return nullptr;
  engine::SceneObject* panel = eng->GetScene().Instantiate(*object, {0, 0, 0}, engine::Quat::Identity(),
                                                           m_refs.m_tranCanvas.Get());
  PlacePanel(panel, level);
  return panel;
}

void ABHandle::ABLoadObjAsync(const std::string& str, engine::Vec3 pos, engine::Quat rota, engine::Transform* parent,
                              ObjectCallback callback) {
  const std::string name = FromPathGetName(str);
  // The parent can be destroyed while the fetch runs; a Ref then turns null, where a plain pointer
  // would dangle.
  engine::Ref<engine::Transform> under(parent);
  fetches_.Request(
      m_refs.host.Get(), name, Url(name),
      [pos, rota, under, hasParent = parent != nullptr, callback](const engine::ArchiveRef& archive) {
        engine::Engine* eng = Eng();
        // A null under has two meanings, and hasParent tells them apart: a call made without a
        // parent still gets its copy, while one whose parent has since gone gets neither a copy
        // nor a callback.
        if (!eng || (hasParent && !under)) return;
        engine::SceneObject* copy = archive->InstantiateMain(*eng, pos, rota, under.Get());
        if (callback) callback(copy);
      },
      "加载资源出错:");  // (logged) the prefix of a load error's line
}

void ABHandle::ABLoadPanelAsync(const std::string& str, ObjectCallback callback, int level) {
  const std::string name = FromPathGetName(str);
  const std::string url = Url(name);
  // The callback captures this, so the handle has to outlive its pending fetches.
  fetches_.Request(
      m_refs.host.Get(), name, url,
      [this, name, url, level, callback](const engine::ArchiveRef& archive) {
        engine::Engine* eng = Eng();
        engine::SceneObject* main = eng ? archive->LoadMain(eng->GetTemplates()) : nullptr;
        // The canvas is tested on arrival, since it can go while the fetch runs. A failure here
        // only logs; the caller's callback is not run.
        if (!main || !m_refs.m_tranCanvas) {
          engine::Log::Info("UIManager __CreateBundlePanel :" + name + " is not find：the Path :" + url);
          return;
        }
        engine::SceneObject* panel =
            eng->GetScene().Instantiate(*main, {0, 0, 0}, engine::Quat::Identity(), m_refs.m_tranCanvas.Get());
        PlacePanel(panel, level);
        if (callback) callback(panel);
      },
      "加载资源出错:");  // (logged) the prefix of a load error's line
}

void ABHandle::ABLoadAnyAsync(const std::string& str, ObjectCallback callback) {
  const std::string name = FromPathGetName(str);
  fetches_.Request(
      m_refs.host.Get(), name, Url(name),
      [callback](const engine::ArchiveRef& archive) {
        engine::Engine* eng = Eng();
        // The callback gets the template itself, so a change to it shows in later copies. It can
        // also be null, when the archive gives no main object.
        if (callback && eng) callback(archive->LoadMain(eng->GetTemplates()));
      },
      "加载资源出错:");  // (logged) the prefix of a load error's line
}

}  // namespace proQuillo
