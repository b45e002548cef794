#pragma once
// BasePanel, the base of every screen of the game: a plain object that owns one scene object
// copied from a template under content/Resources and placed on a canvas layer by the panel
// manager. A panel's life, driven by UIManager:
//
//   constructed (the derived constructor sets the template path with ABpath)
//   -> Create: the scene object is instantiated, then OnInit, OnShow, AddEvent
//   -> OnShow each time it is shown again
//   -> hidden: DestroyMyself (OnDestroy, the scene object destroyed), then RemoveAtAll.
//
// Hiding destroys the panel; showing the class again builds a new panel object. The panel
// manager shares ownership of open panels, so a panel that hands out a callback which must
// outlive its hiding keeps itself alive with shared_from_this().
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/ui/panel_level.h"

namespace proQuillo {

class MainMono;

// A marker for anything that is a panel; it has no operations.
class IBasePanel {
 public:
  virtual ~IBasePanel() = default;
};

class BasePanel : public IBasePanel, public std::enable_shared_from_this<BasePanel> {
 public:
  BasePanel() = default;
  BasePanel(const BasePanel&) = delete;
  BasePanel& operator=(const BasePanel&) = delete;

  void ABpath(const std::string& str) { m_path = str; }
  void SetLevel(int _level) { m_level = _level; }
  void SetCom(MainMono* com) { Com = com; }
  // Builds the panel's scene object from its template path on the given layer.
  void Create(panelLevel _level) { CreateMyself(m_path, _level); }

  // Refreshes the look each time the panel is shown (and once inside Create).
  virtual void OnShow() {}
  // Detaches every listener the panel attached in AddEvent, hub and data-store ones too.
  virtual void RemoveAtAll() {}
  // OnDestroy, then the scene object is destroyed (at the end of the frame) and forgotten.
  virtual void DestroyMyself();

  // The panel's instance of its template; null before creation, after destruction and when
  // the template was missing.
  engine::SceneObject* GetGameObject() const { return m_myGo.Get(); }
  const std::string& GetPath() const { return m_path; }
  int GetLevel() const { return m_level; }

 protected:
  // Instantiates the template when there is no scene object yet; once there is one, runs
  // OnInit, OnShow and AddEvent.
  virtual void CreateMyself(const std::string& str, panelLevel level);
  // Finds the widgets, reads data, sets the first look.
  virtual void OnInit() {}
  // Attaches button, toggle and hub listeners.
  virtual void AddEvent() {}
  // Runs before the scene object is destroyed.
  virtual void OnDestroy() {}

  engine::Ref<engine::SceneObject> m_myGo;  // the instance of the template
  engine::Ref<engine::Transform> m_myTran;  // its transform; widgets are found below it by path
  MainMono* Com = nullptr;                  // the scene entry component
  std::string m_path;                       // resource path of the template ("Panel/PanelMain")
  int m_level = 0;                          // a panelLevel value; only SetLevel sets it
};

}  // namespace proQuillo
