#pragma once
// SawTooth: the saw blade and all of its rules. It rests at the map's saw anchor; a pull moves
// it up to 0.5 units back and the release launches it under gravity. In flight walls bounce
// it by its own rule (reflection, a speed clamped to 6..12, a small random turn, a lift for
// flat bounces), velocity zones redirect it, wind zones push it, and a long press takes its
// horizontal speed away until the next wall. It stops when it leaves the view, at three
// stars, or when a panel stops it.
#include <memory>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/math/math.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "game/play/create_move_path.h"
#include "game/play/saw_tooth_be_hav.h"
#include "game/play/saw_tooth_state.h"

namespace proQuillo {

class SawTooth {
 public:
  static constexpr float m_floRotSpeed = 0.8f;          // blade spin per physics step, degrees
  static constexpr const char* m_tagTarget = "wall";    // bouncing walls
  static constexpr const char* m_tagVelocity = "velocity";
  static constexpr const char* m_tagWind = "wind";
  static constexpr const char* m_strHit = "Hit";        // the wall-hit effect
  static constexpr float m_floWindForce = 2;
  static constexpr float m_floMinDistance = 0.01f;      // smallest pull that launches
  static constexpr float m_floMaxDistance = 0.5f;       // longest pull
  static constexpr float m_floAddForceBaseDit = 3;      // launch force per unit of pull
  static constexpr int kCloseObstacleMask = 0x4000;     // physics layer 14

  SawTooth(engine::SceneObject* obj, engine::Vec3 initPos);
  ~SawTooth();
  SawTooth(const SawTooth&) = delete;
  SawTooth& operator=(const SawTooth&) = delete;

  void NewMovePath(engine::Transform* movePath);
  void SetLevel(int level, bool isRefresh);
  void GetMouseDownObj(engine::SceneObject* obj);
  void GetMouseDown(engine::Vec3 pos);
  void GetDragPos(engine::Vec3 pos);
  void GetMouseUpPos(engine::Vec3 pos);
  void GetOnLongPress();
  void AddForce(engine::Vec3 dir, float force);
  void StopGame();
  void RemoveAllEvent();
  void UpdatePos(engine::Vec3 vec);
  void SetInitPos() { UpdatePos(m_vecInitPos); }
  bool GetBInPanelMain() const { return m_bInMainPanel; }
  void SetBInPanelMain(bool value) { m_bInMainPanel = value; }

  // The random turn of bounces; the global generator unless set (tests seed their own).
  void SetRandom(engine::Random* random) { m_random = random; }

  engine::Ref<engine::SceneObject> m_obj;        // the saw
  engine::Ref<engine::Transform> m_tran;
  engine::Ref<engine::Transform> m_tranJuZi;     // the spinning blade
  engine::Vec3 m_vecInitPos;                     // rest position
  engine::Ref<engine::Rigidbody> m_rig;
  engine::Ref<engine::SceneObject> m_objTrail;
  engine::Ref<SawToothBeHav> m_monBe;            // contact forwarder
  engine::Vec3 m_lastSawPos;                     // position at the last velocity change
  engine::Vec3 m_lastVelDir;                     // the last recorded velocity
  SawToothState m_curState = SawToothState::Init;
  bool m_bIsBeginDrag = false;   // a pull is in progress
  bool m_bIsEject = false;       // launched since the last level set-up
  engine::Vec3 m_vecMousePos;    // pointer at the last press that did not grab the saw
  bool m_bIsClickEmpty = false;  // only a direct grab can start a pull
  engine::Ref<engine::SceneObject> m_objCurClick;  // the saw while grabbed
  bool m_bIsFirstShake = false;  // the first-drag vibration is still due
  bool m_bIsInLongPress = false;
  float m_velX = 0;              // horizontal speed a long press took, given back at a wall
  bool m_bIsHadSlowDown = false; // this hold's long press has acted
  engine::Color m_colNormal;
  engine::Color m_colSelect;
  std::shared_ptr<engine::Material> m_matSawTooth;     // the blade's own material
  engine::Vec3 m_vecPos1, m_vecPos2, m_vecPos3, m_vecPos4;  // screen corners at rest depth
  std::unique_ptr<CreateMovePath> m_movePath;
  engine::Vec3 m_lianXuFanTan;   // escape velocity for a bounce into a close obstacle
  bool m_bInMainPanel = false;
  engine::Ref<engine::SceneObject> lastColObj;  // the wall hit last
  int lianxu = 0;                // repeated hits on the same wall
  engine::Vec3 lastPos;          // pointer at the last drag handled

 private:
  void AddEvent();
  void RemoveEvent();
  std::pair<engine::Vec3, float> GetOffsetValue() const;
  void CalculateConerPos();
  void RotateCtl();
  void OnUpdate();
  void OnLateUpdate();
  void OnTriggerEnter(engine::Collider& c);
  void OnTriggerStay(engine::Collider& c);
  void OnCollisionEnter(const engine::Collision& k);
  void SetBladeColor(engine::Color c);
  engine::Color BladeColor() const;
  void ShowLevelThreeHint();
  bool IsGrabbed() const { return static_cast<bool>(m_objCurClick); }

  engine::Random* m_random = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for delayed calls
};

}  // namespace proQuillo
