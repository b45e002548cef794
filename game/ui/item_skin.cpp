/*
 * Wraps one skin entry: it finds the lock, highlight, toggle and balloon image below the given
 * object and reports the entry's id when its toggle turns on. A missing child leaves its reference
 * null, and the toggle code checks for that before use.
 */
#include "game/ui/item_skin.h"

#include "engine/core/log.h"
#include "game/play/tools_manager.h"

namespace proQuillo {

namespace {
engine::SceneObject* Child(engine::SceneObject* skin, const char* path) {
  engine::Transform* t = skin ? skin->GetTransform().Find(path) : nullptr;
  return t ? &t->GetObject() : nullptr;
}
}  // namespace

ItemSkin::ItemSkin(engine::SceneObject* skin, bool setDefault, int id) : m_nId(id) {
  m_obj = skin;
  m_tran = skin ? &skin->GetTransform() : nullptr;
  m_objLock = Child(skin, "Lock");
  m_objLockHight = Child(skin, "Lock/Light");
  engine::SceneObject* tog = Child(skin, "Toggle");
  m_togSelect = tog ? tog->GetComponent<engine::Toggle>() : nullptr;
  engine::SceneObject* ballon = Child(skin, "Ballon");
  m_imgBallon = ballon ? ballon->GetComponent<engine::Image>() : nullptr;
  if (m_togSelect) m_togSelect->SetIsOn(false);
  // Without setDefault the lock and its highlight stay as the object came.
  if (setDefault) {
    SetLockHight(false);
    SetLock(true);
  }
  // Attached after the toggle is reset above, so that reset cannot reach OnToggle.
  if (m_togSelect) m_togSelect->onValueChanged.AddListener(engine::Handler<bool>(this, &ItemSkin::OnToggle));
}

void ItemSkin::SetLock(bool isLock) { ToolsManager::SwitchObj(m_objLock.Get(), isLock); }
void ItemSkin::SetLockHight(bool isHight) { ToolsManager::SwitchObj(m_objLockHight.Get(), isHight); }

void ItemSkin::SetDefault() {
  SetLockHight(false);
  SetLock(true);
}

// Gives the id only for this item's own toggle and -1 for another, so a caller can ask each item
// in turn.
int ItemSkin::GetID(const engine::Toggle* tog) const {
  if (!tog) {
    engine::Log::Error("tog can not be null!!!!");
    return -1;
  }
  return tog == m_togSelect.Get() ? m_nId : -1;
}

void ItemSkin::ChoseToggle(bool isOn) {
  if (m_togSelect) m_togSelect->SetIsOn(isOn);
}

// The handler must name the same object and method as in the constructor to match. It points at
// this item, so detach it before the item goes if the toggle lives on.
void ItemSkin::RemoveEvent() {
  if (m_togSelect) m_togSelect->onValueChanged.RemoveListener(engine::Handler<bool>(this, &ItemSkin::OnToggle));
}

// Turning off is not reported: moving the choice from item 2 to item 5 passes on just 5.
void ItemSkin::OnToggle(bool isOn) {
  if (isOn && m_actOnvalueChange) m_actOnvalueChange(m_nId);
}

}  // namespace proQuillo
