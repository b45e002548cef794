#include "game/ui/base_panel.h"

#include "engine/core/scene.h"
#include "game/ui/ui_manager.h"

namespace proQuillo {

void BasePanel::CreateMyself(const std::string& str, panelLevel level) {
  if (!m_myGo) {
    m_myGo = UIManager::Instance().CreatePanel(str, level);
    if (m_myGo) m_myTran = &m_myGo->GetTransform();
  }
  if (!m_myGo) return;
  OnInit();
  OnShow();
  AddEvent();
}

void BasePanel::DestroyMyself() {
  OnDestroy();
  // The engine removes the object at the end of the frame, so RemoveAtAll, which runs next,
  // still reaches the widgets to detach its listeners.
  if (engine::SceneObject* go = m_myGo.Get(); go && go->GetScene()) go->GetScene()->Destroy(go);
  m_myGo.Reset();
}

}  // namespace proQuillo
