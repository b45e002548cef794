#pragma once
// MousePosHandle reads the pointer once per frame and turns it into the hub's five pointer
// calls: down on a scene object, down, drag (every held frame), up, and long press.
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/physics/ray.h"

namespace proQuillo {

class MainMono;

class MousePosHandle {
 public:
  void SetCom(MainMono* com) { Com = com; }
  // Registers the frame handler with the hub.
  void Init();
  bool GetIsPicking() const { return isPicking; }
  void RemoveAtAll() {}

  MainMono* Com = nullptr;
  engine::RaycastHit hit;                       // the last pick ray's result
  engine::Ref<engine::Transform> m_tranPicked;  // what the last press picked; absent after release
  bool isPicking = false;
  bool m_isEnterUI = false;     // the current press began over the user interface
  engine::Vec3 startPos;        // pointer at the last press or drag, pixels, z = 0
  double m_floMainTime = 0;     // game time at which the current hold began; 0 when untimed

 private:
  void Update();
  void EtnerUICheck();
  bool PickTest(engine::Vec3 pointer);
};

}  // namespace proQuillo
