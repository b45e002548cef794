#pragma once
// ItemSkin, one slot of the skin store's 3 x 3 grid: the balloon picture ("Ballon"), the
// selection toggle ("Toggle"), the lock overlay ("Lock") and the lottery highlight
// ("Lock/Light"). Turning the toggle on tells the store the slot's skin id.
#include <functional>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui.h"

namespace proQuillo {

class ItemSkin {
 public:
  using OnValueChange = std::function<void(int id)>;

  // Finds the slot's parts below skin; the toggle starts off. With setDefault the highlight
  // is hidden and the lock shown.
  ItemSkin(engine::SceneObject* skin, bool setDefault, int id);
  ItemSkin(const ItemSkin&) = delete;
  ItemSkin& operator=(const ItemSkin&) = delete;

  void SetLock(bool isLock);
  void SetLockHight(bool isHight);
  // Highlight hidden, lock shown.
  void SetDefault();
  bool GetToogleIsOn() const { return m_togSelect && m_togSelect->IsOn(); }
  int GetID() const { return m_nId; }
  // m_nId when tog is this slot's toggle, else -1 (a null tog is logged).
  int GetID(const engine::Toggle* tog) const;
  void AddValueChangeListener(OnValueChange act) { m_actOnvalueChange = std::move(act); }
  // Sets the toggle, which tells the listener when the state changes.
  void ChoseToggle(bool isOn);
  void RemoveEvent();

  engine::Ref<engine::Transform> m_tran;
  engine::Ref<engine::SceneObject> m_obj;
  engine::Ref<engine::SceneObject> m_objLock;       // the lock overlay
  engine::Ref<engine::SceneObject> m_objLockHight;  // the lottery highlight
  engine::Ref<engine::Toggle> m_togSelect;          // the selected mark
  engine::Ref<engine::Image> m_imgBallon;           // the skin's balloon picture
  int m_nId = 0;                                    // skin id, 1..9
  OnValueChange m_actOnvalueChange;

 private:
  void OnToggle(bool isOn);
};

}  // namespace proQuillo
