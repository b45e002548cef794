#include "game/ui/ui_manager.h"

#include "engine/core/engine.h"
#include "engine/ui/rect_transform.h"

namespace proQuillo {
namespace {

// Holds a hidden panel until the end of the frame, when the engine frees the object the
// keeper sits on.
class PanelKeeper : public engine::Component {
 public:
  explicit PanelKeeper(std::shared_ptr<BasePanel> panel) : panel_(std::move(panel)) {}

 private:
  std::shared_ptr<BasePanel> panel_;
};

// A panel often hides itself from inside its own button or hub handler and goes on running
// there (the settings close button, the loading panel's frame handler), so dropping it from
// the table must not free it at once: it lives to the end of the frame, on its scene object
// being destroyed or, without one, on a stand-in destroyed at once.
void KeepToEndOfFrame(std::shared_ptr<BasePanel> panel, engine::SceneObject* go) {
  engine::Engine* engine = engine::Engine::Current();
  if (!go && engine) {
    go = engine->GetScene().CreateObject("HiddenPanel");
    engine->GetScene().Destroy(go);
  }
  if (go) go->AddComponent<PanelKeeper>(std::move(panel));
}

}  // namespace

UIManager& UIManager::Instance() {
  static UIManager* instance = new UIManager();  // lives for the process, like the game's other managers
  return *instance;
}

void UIManager::Init() {
  m_dicPanelList.clear();
  m_panelMain.reset();
}

std::string UIManager::FullName(std::string cppName) {
  for (size_t at = cppName.find("::"); at != std::string::npos; at = cppName.find("::", at + 1))
    cppName.replace(at, 2, ".");
  return cppName;
}

void UIManager::HidePanel(const std::string& fullName) {
  auto it = m_dicPanelList.find(fullName);
  if (it == m_dicPanelList.end()) return;
  std::shared_ptr<BasePanel> panel = it->second;  // the hooks below may show or hide panels
  engine::Ref<engine::SceneObject> go(panel->GetGameObject());
  panel->DestroyMyself();
  panel->RemoveAtAll();
  if (it = m_dicPanelList.find(fullName); it != m_dicPanelList.end() && it->second == panel) m_dicPanelList.erase(it);
  KeepToEndOfFrame(std::move(panel), go.Get());
  // Resources nothing uses any more need no request: textures and clips are freed when their
  // last user lets go, and templates stay loaded for the next showing.
}

std::shared_ptr<BasePanel> UIManager::GetPanel(const std::string& fullName) const {
  auto it = m_dicPanelList.find(fullName);
  return it == m_dicPanelList.end() ? nullptr : it->second;
}

engine::Transform* UIManager::Layer(panelLevel level) const {
  switch (level) {
    case panelLevel::Back: return m_canvases.m_tranCanvasBack.Get();
    case panelLevel::Normal:
    case panelLevel::Tips: {
      engine::Transform* canvas = m_canvases.m_tranCanvas.Get();
      return canvas ? canvas->Find(PanelLevelName(level)) : nullptr;
    }
    default: return nullptr;
  }
}

engine::SceneObject* UIManager::CreatePanel(const std::string& str, panelLevel level) {
  engine::Engine* engine = engine::Engine::Current();
  // Exists first, so that a missing template is this one line and not the loader's too.
  engine::SceneObject* source =
      engine && engine->GetTemplates().Exists(str) ? engine->GetTemplates().Load(str) : nullptr;
  if (!source) {
    engine::Log::Error("UIManager __Createpanel :" + str + " is not find");
    return nullptr;
  }

  // Every instance is first placed at the origin under its canvas, so that it takes the
  // canvas's space, and then moved under its layer; being appended last there, it draws above
  // the panels already on that layer.
  engine::Scene& scene = engine->GetScene();
  engine::SceneObject* go = nullptr;
  engine::Transform* layer = nullptr;
  if (level == panelLevel::Back) {
    layer = m_canvases.m_tranCanvasBack.Get();
    if (layer) {
      go = scene.Instantiate(*source, engine::Vec3::Zero(), engine::Quat::Identity(), layer);
      go->GetTransform().SetLocalPosition(engine::Vec3::Zero());
    }
  } else if (level == panelLevel::Normal || level == panelLevel::Tips) {
    if (engine::Transform* canvas = m_canvases.m_tranCanvas.Get()) {
      go = scene.Instantiate(*source, engine::Vec3::Zero(), engine::Quat::Identity(), canvas);
      layer = Layer(level);
      if (layer) go->GetTransform().SetParent(layer);
    }
  }
  if (!layer) engine::Log::Error("未找到对应UI层级:" + PanelLevelName(level));
  if (!go) return nullptr;

  if (auto* rect = go->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0, 0});
  return go;
}

}  // namespace proQuillo
