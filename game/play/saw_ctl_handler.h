#pragma once
// SawCtlHandler finds the saw in the scene ("3DSawTooth" with its children "SawTooth" and
// "MovePath"), creates the SawTooth, and passes the hub's input, level and star calls on.
#include <memory>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"

namespace proQuillo {

class MainMono;
class SawTooth;

class SawCtlHandler {
 public:
  SawCtlHandler();
  ~SawCtlHandler();
  SawCtlHandler(const SawCtlHandler&) = delete;
  SawCtlHandler& operator=(const SawCtlHandler&) = delete;

  void SetCom(MainMono* com) { Com = com; }
  void Init();
  void RemoveAtAll();
  void SetLevel(int level, bool isRefresh);
  void GetMouseDownObj(engine::SceneObject* obj);
  void GetMouseDown(engine::Vec3 pos);
  void GetDragPos(engine::Vec3 pos);
  void GetMouseUpPos(engine::Vec3 pos);
  // Three stars (3) stop the saw; other star levels change nothing here.
  void GetStarLevel(int level);
  void StopMove();
  void GetOnLongPress();
  void BInPanelMain(bool value);

  MainMono* Com = nullptr;
  engine::Ref<engine::SceneObject> m_obj3DStooth;  // "3DSawTooth"
  std::unique_ptr<SawTooth> m_sawTooth;
};

}  // namespace proQuillo
