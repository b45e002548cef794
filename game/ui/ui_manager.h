#pragma once
// UIManager, the panel manager: it builds a panel the first time its class is shown, keeps
// every open panel in one table keyed by the class's full name ("proQuillo.PanelMain"),
// shows an open panel again instead of building a second one, and destroys a panel when it
// is hidden. It also relays three calls from the game to the in-level panel.
//
// Panels go on the layers of the entry component's canvases: Normal and Tips are the
// children of that name of the panel canvas, Back is the back canvas, Window has no layer.
// A missing template is the line "UIManager __Createpanel :<path> is not find"; the panel is
// still kept, without a scene object. A layer that cannot be found is the line
// "未找到对应UI层级:<level>".
//
// One instance for the process, created on first use without a lock; the start-up sequence
// gives it the entry component and its canvases (SetComponent) and calls Init. Main thread
// only.
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/ui/base_panel.h"
#include "game/ui/panel_level.h"

namespace proQuillo {

class MainMono;
class PanelMain;

// The entry component's canvases that panels are placed on.
struct UiCanvasRefs {
  engine::Ref<engine::Transform> m_tranCanvas;      // panel canvas; holds the "Normal" and "Tips" layers
  engine::Ref<engine::Transform> m_tranCanvasBack;  // back canvas; the Back layer itself
};

class UIManager {
 public:
  static UIManager& Instance();

  void SetComponent(MainMono* com, const UiCanvasRefs& canvases) {
    Com = com;
    m_canvases = canvases;
  }
  // Starts from no open panel and no cached in-level panel (the start-up sequence calls it
  // once, before any panel is shown).
  void Init();
  void RemoveAtAll() {}

  // Shows the panel of class T, building it on the given layer when it is not open. A panel
  // built here has run OnShow twice when this returns (once inside its creation); an open
  // one is activated if it was switched off and runs OnShow once.
  template <class T>
  std::shared_ptr<T> ShowPanel(panelLevel level);
  // Destroys the open panel of class T; nothing when there is none. The panel object itself
  // lives on to the end of the frame, so a panel may hide itself from its own handler.
  template <class T>
  void HidePanel() { HidePanel(PanelName<T>()); }
  // The same by full name ("proQuillo.PanelGuidance"), for callers that only know the name.
  void HidePanel(const std::string& fullName);
  // The open panel of class T; null when there is none.
  template <class T>
  std::shared_ptr<T> GetPanel() const;
  // The open panel under a full name; null when there is none.
  std::shared_ptr<BasePanel> GetPanel(const std::string& fullName) const;
  bool IsOpen(const std::string& fullName) const { return m_dicPanelList.count(fullName) != 0; }

  // Instantiates the template at path str on a layer; null when the template is missing or
  // the level has no layer (both logged).
  engine::SceneObject* CreatePanel(const std::string& str, panelLevel level);

  // Relays to the in-level panel, looked up once (the first time it is open) and kept from
  // then on: it is never hidden once shown. Nothing happens while it has never been open.
  // The panel class is a parameter only so that this header needs no panel header; callers
  // include game/ui/panel_main.h and use the plain form.
  template <class Main = PanelMain>
  void GetStarLevel(int level) {
    if (auto m = CachedPanelMain<Main>()) m->UpdateStarLevle(level);
  }
  template <class Main = PanelMain>
  void RefreshPaneMain() {
    if (auto m = CachedPanelMain<Main>()) m->ResetDefault();
  }
  template <class Main = PanelMain>
  void UpdatePanelMainInfo() {
    if (auto m = CachedPanelMain<Main>()) m->UpdateInfo();
  }

  // The key of a panel class: its namespace, a dot and its name ("proQuillo.PanelMain").
  template <class T>
  static const std::string& PanelName() {
    static const std::string name = FullName(engine::DemangledTypeName(typeid(T)));
    return name;
  }

  MainMono* Com = nullptr;  // the scene entry component

 private:
  UIManager() = default;
  static std::string FullName(std::string cppName);
  // The layer a new panel of this level goes under; null when there is none.
  engine::Transform* Layer(panelLevel level) const;
  template <class Main>
  std::shared_ptr<Main> CachedPanelMain() {
    if (!m_panelMain) m_panelMain = GetPanel<Main>();
    return std::dynamic_pointer_cast<Main>(m_panelMain);
  }

  std::map<std::string, std::shared_ptr<BasePanel>> m_dicPanelList;  // open panels by full class name
  std::shared_ptr<BasePanel> m_panelMain;                            // the in-level panel, once found
  UiCanvasRefs m_canvases;                                           // where the layers are
};

template <class T>
std::shared_ptr<T> UIManager::ShowPanel(panelLevel level) {
  static_assert(std::is_base_of_v<BasePanel, T>, "a panel derives from BasePanel");
  const std::string& key = PanelName<T>();
  if (auto it = m_dicPanelList.find(key); it != m_dicPanelList.end()) {
    std::shared_ptr<BasePanel> panel = it->second;  // OnShow may hide it
    if (engine::SceneObject* go = panel->GetGameObject(); go && !go->ActiveSelf()) go->SetActive(true);
    panel->OnShow();
    return std::dynamic_pointer_cast<T>(panel);
  }
  auto panel = std::make_shared<T>();
  panel->SetCom(Com);
  panel->Create(level);
  panel->OnShow();
  m_dicPanelList[key] = panel;
  return panel;
}

template <class T>
std::shared_ptr<T> UIManager::GetPanel() const {
  return std::dynamic_pointer_cast<T>(GetPanel(PanelName<T>()));
}

}  // namespace proQuillo
