#pragma once
// CameraHandle: the camera service behind the tools facade. It moves, turns and re-frames the
// main camera (the one there is when the service is made), at once or through tweens, and
// refuses a tweened move or turn while another one runs: the refused request is dropped and
// its callback never called. A mandatory set stops the running move and clears the guard.
//
// Every operation on an absent camera does nothing and reads give zeros.
#include <functional>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "game/play/main_mono_refs.h"

namespace proQuillo {

class MainMono;

class CameraHandle {
 public:
  using Callback = std::function<void()>;

  // Takes the main camera.
  CameraHandle();
  // Stops its tweens: their completion calls point at this service.
  ~CameraHandle();
  CameraHandle(const CameraHandle&) = delete;
  CameraHandle& operator=(const CameraHandle&) = delete;

  void SetCom(MainMono* com, const MainMonoRefs& refs) {
    Com = com;
    m_refs = refs;
  }

  // Position (0, 0, -10), rotation Euler (0, 0, 0).
  void SetDefault();
  // Jumps when closer than 0.3, else tweens there in 0.2 s; nothing while a move runs.
  void SetCameraPos(engine::Vec3 pos);
  void SetMandatoryCamera(engine::Vec3 pos);
  void SetMandatoryCameraLocalPos(engine::Vec3 pos);
  void SetMandatoryCameraRota(engine::Vec3 rota);
  void AnimSetToPos(engine::Vec3 pos, float time, Callback callback);
  void AnimSetToPos(engine::Vec3 pos, float time, engine::Vec3 rota, Callback callback);
  void AnimSetToPosRota(engine::Vec3 pos, float time, engine::Vec3 rota, Callback callback);
  void AnimSetToLocalPosRota(engine::Vec3 pos, float time, engine::Vec3 rota, Callback callback);
  void AnimSetToRota(engine::Vec3 rota, float time, Callback callback);
  // Smoothing step: 0.05 of the way to pos.
  void AnimSetToPos2(engine::Vec3 pos);
  // Tweens the field of view to view (nothing when it is there already).
  void SetFieldOfView(float view, float time);
  float GetFieldOfView() const;
  engine::Vec3 GetCameraPos() const;
  void SetCameraBgColor(engine::Color col);
  // The clear colour of level guan (counted from 1) from the entry component's colour list;
  // nothing when the list is shorter.
  void SetCameraBgColor(int guan);
  void SetCameraDepth(float depth);
  void SetCameraParent(engine::Transform* tran);
  // Tilts by fl.x, the result held within 0..33 degrees, over 0.15 s; yaw goes to 0.
  void ThirdPersonCameraRota(engine::Vec3 fl);
  void SwitchCameraEnable(bool bo);
  void SetCamProjection(bool bo);
  void SetClearFlags(int type);
  // A short shake of the camera (the desktop's vibration): seconds long, strength 1 usual.
  void Shake(float seconds, float strength);
  void FixedUpdata() {}
  void RemoveAtAll() {}

  engine::Camera* GetCamera() const { return m_camMain.Get(); }
  bool IsMoveing() const { return m_isMoveing; }

  engine::Ref<engine::Camera> m_camMain;    // the main camera
  bool m_isMoveing = false;                 // a tweened move or turn runs
  MainMono* Com = nullptr;                  // the scene entry component
  engine::Tween tweener;                    // the last move, turn or tilt started
  engine::Vec3 m_v3TargetPos{0, 10, 0};     // target of the smoothing steps

 private:
  void TweenMove(engine::Vec3 pos, engine::Vec3 rota, float time, Callback callback);
  void TweenLocalMove(engine::Vec3 pos, engine::Vec3 rota, float time, Callback callback);
  void TweenRota(engine::Vec3 rota, float time, Callback callback);
  void AnimSetToPos3(engine::Vec3 pos);
  // Ends the running move with its turn, without completing it, and clears the guard.
  void StopMove();
  engine::Transform* CameraTransform() const;

  MainMonoRefs m_refs;
  engine::Tween m_tweenTurn;  // the turn that runs beside the stored move
  engine::Tween m_tweenView;  // the field-of-view tween
};

}  // namespace proQuillo
