/*
 * Drives the main camera through one guard, m_isMoveing, and up to three tweens. The tweened moves
 * and turns all end in TweenMove, TweenLocalMove or TweenRota, which raise the guard, and the
 * completion of the stored tween lowers it. StopMove is the other way to lower it, and the
 * mandatory sets call it before they write. The smoothing steps and the field-of-view tween run
 * outside the guard.
 */
#include "game/play/camera_handle.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "game/play/camera_shake.h"

namespace proQuillo {

CameraHandle::CameraHandle() : m_camMain(engine::Camera::Main()) {}

CameraHandle::~CameraHandle() {
  // The completion lambdas of the moves and turns capture this, so they must not fire after
  // destruction.
  tweener.Kill();
  m_tweenTurn.Kill();
  m_tweenView.Kill();
}

engine::Transform* CameraHandle::CameraTransform() const {
  engine::Camera* cam = m_camMain.Get();
  return cam ? &cam->GetTransform() : nullptr;
}

void CameraHandle::SetDefault() {
  engine::Transform* t = CameraTransform();
  if (!t) return;
  t->SetPosition({0, 0, -10});
  t->SetRotation(engine::Quat::Euler(0, 0, 0));
}

void CameraHandle::SetCameraPos(engine::Vec3 pos) {
  engine::Transform* t = CameraTransform();
  if (!t || m_isMoveing) return;
  // The short jump leaves the rotation alone, while the tween below also turns the camera to Euler
  // (0, 0, 0). A target 0.25 away is set at once; one 0.3 away is tweened.
  if (engine::Distance(t->GetPosition(), pos) < 0.3f) {
    t->SetPosition(pos);
    return;
  }
  AnimSetToPos(pos, 0.2f, nullptr);
}

void CameraHandle::StopMove() {
  // A paused tween would never complete, so the running move is ended instead; its turn goes
  // with it, or it would keep turning the camera after the mandatory set.
  tweener.Kill();
  tweener = {};
  m_tweenTurn.Kill();
  m_tweenTurn = {};
  m_isMoveing = false;
}

void CameraHandle::SetMandatoryCamera(engine::Vec3 pos) {
  engine::Transform* t = CameraTransform();
  // Without a camera the call ends before StopMove, so the guard keeps its value.
  if (!t) return;
  StopMove();
  t->SetPosition(pos);
}

void CameraHandle::SetMandatoryCameraLocalPos(engine::Vec3 pos) {
  engine::Transform* t = CameraTransform();
  if (!t) return;
  StopMove();
  t->SetLocalPosition(pos);
}

void CameraHandle::SetMandatoryCameraRota(engine::Vec3 rota) {
  engine::Transform* t = CameraTransform();
  if (!t) return;
  // Ends a running move too, which leaves the camera at the position it had reached.
  StopMove();
  t->SetRotation(engine::Quat::Euler(rota));
}

void CameraHandle::AnimSetToPos(engine::Vec3 pos, float time, Callback callback) {
  // A move without a rotation still turns the camera, to Euler (0, 0, 0).
  TweenMove(pos, {0, 0, 0}, time, std::move(callback));
}

void CameraHandle::AnimSetToPos(engine::Vec3 pos, float time, engine::Vec3 rota, Callback callback) {
  TweenMove(pos, rota, time, std::move(callback));
}

void CameraHandle::AnimSetToPosRota(engine::Vec3 pos, float time, engine::Vec3 rota, Callback callback) {
  TweenMove(pos, rota, time, std::move(callback));
}

void CameraHandle::AnimSetToLocalPosRota(engine::Vec3 pos, float time, engine::Vec3 rota, Callback callback) {
  TweenLocalMove(pos, rota, time, std::move(callback));
}

void CameraHandle::AnimSetToRota(engine::Vec3 rota, float time, Callback callback) {
  TweenRota(rota, time, std::move(callback));
}

void CameraHandle::AnimSetToPos2(engine::Vec3 pos) {
  engine::Transform* t = CameraTransform();
  if (!t) return;
  m_v3TargetPos = pos;
  // Covers a twentieth of the remaining distance per call, whatever time has passed: from x 0
  // towards 100 the calls give 5, then 9.75. The step therefore slows near the target, and the
  // speed depends on how often it is called.
  t->SetPosition(engine::Lerp(t->GetPosition(), pos, 0.05f));
}

void CameraHandle::AnimSetToPos3(engine::Vec3 pos) {
  engine::Transform* t = CameraTransform();
  if (!t) return;
  m_v3TargetPos = pos;
  // A tenth of the step in AnimSetToPos2: 100 units away, one call moves the camera 0.5.
  t->SetPosition(engine::Lerp(t->GetPosition(), pos, 0.005f));
}

void CameraHandle::TweenMove(engine::Vec3 pos, engine::Vec3 rota, float time, Callback callback) {
  engine::Transform* t = CameraTransform();
  // A refused request returns before anything is stored, so the running tween and its callback are
  // untouched.
  if (!t || m_isMoveing) return;
  m_isMoveing = true;
  tweener = engine::Tweens::Move(*t, pos, time).OnComplete([this, callback = std::move(callback)] {
    // The guard is lowered before the callback runs, so that the callback can start the next move;
    // in the other order that move would be refused.
    m_isMoveing = false;
    if (callback) callback();
  });
  // The turn has the same duration as the move but no completion of its own: the guard follows the
  // move alone. It is stored so that StopMove can end it as well.
  m_tweenTurn = engine::Tweens::Rotate(*t, rota, time);
}

void CameraHandle::TweenLocalMove(engine::Vec3 pos, engine::Vec3 rota, float time, Callback callback) {
  engine::Transform* t = CameraTransform();
  if (!t || m_isMoveing) return;
  m_isMoveing = true;
  tweener = engine::Tweens::LocalMove(*t, pos, time).OnComplete([this, callback = std::move(callback)] {
    m_isMoveing = false;
    if (callback) callback();
  });
  // Position and rotation are both relative to the camera's parent here, unlike in TweenMove.
  m_tweenTurn = engine::Tweens::LocalRotate(*t, rota, time);
}

void CameraHandle::TweenRota(engine::Vec3 rota, float time, Callback callback) {
  engine::Transform* t = CameraTransform();
  if (!t || m_isMoveing) return;
  m_isMoveing = true;
  // A turn on its own is kept in tweener, not in m_tweenTurn, so its completion can lower the
  // guard as a move's does.
  tweener = engine::Tweens::Rotate(*t, rota, time)
                .SetEase(engine::Ease::Linear)
                .OnComplete([this, callback = std::move(callback)] {
                  m_isMoveing = false;
                  if (callback) callback();
                });
}

void CameraHandle::SetFieldOfView(float view, float time) {
  engine::Camera* cam = m_camMain.Get();
  if (!cam || cam->fieldOfView == view) return;
  // The lambdas hold a reference to the camera instead of this service, and check it on each use
  // because the camera may be destroyed while the tween runs.
  engine::Ref<engine::Camera> target(cam);
  // A new request replaces the running one, where a move would be refused.
  m_tweenView.Kill();
  m_tweenView = engine::Tweens::Float([target] { return target ? target->fieldOfView : 0.0f; },
                                      [target](float v) {
                                        if (target) target->fieldOfView = v;
                                      },
                                      view, time)
                    .SetLink(cam)
                    .OnComplete([target, view] {
                      // Writes the requested value itself at the end, so that the equality test
                      // above recognises it on the next call.
                      if (target) target->fieldOfView = view;
                    });
}

float CameraHandle::GetFieldOfView() const {
  engine::Camera* cam = m_camMain.Get();
  return cam ? cam->fieldOfView : 0.0f;
}

engine::Vec3 CameraHandle::GetCameraPos() const {
  engine::Transform* t = CameraTransform();
  return t ? t->GetPosition() : engine::Vec3{0, 0, 0};
}

void CameraHandle::SetCameraBgColor(engine::Color col) {
  if (engine::Camera* cam = m_camMain.Get()) cam->backgroundColor = col;
}

void CameraHandle::SetCameraBgColor(int guan) {
  engine::Camera* cam = m_camMain.Get();
  // Level 0 has to be refused before the subtraction below, which would wrap around in size_t.
  if (!cam || guan < 1) return;
  const auto& colors = m_refs.defaultHouseBgColor;
  if (static_cast<size_t>(guan) > colors.size()) return;
  // Level 1 takes entry 0; with five colours, level 5 takes entry 4 and level 6 changes nothing.
  cam->backgroundColor = colors[static_cast<size_t>(guan) - 1];
}

void CameraHandle::SetCameraDepth(float depth) {
  if (engine::Camera* cam = m_camMain.Get()) cam->depth = depth;
}

void CameraHandle::SetCameraParent(engine::Transform* tran) {
  if (engine::Transform* t = CameraTransform()) t->SetParent(tran);
}

void CameraHandle::ThirdPersonCameraRota(engine::Vec3 fl) {
  engine::Transform* t = CameraTransform();
  if (!t) return;
  engine::Vec3 euler = t->GetLocalEulerAngles();
  // At a tilt of 30, an fl.x of 5 gives 35 and is held at 33; at a tilt of 2, an fl.x of -5 is
  // held at 0.
  float x = std::clamp(fl.x + euler.x, 0.0f, 33.0f);
  // The tilt takes over from whatever was running. Had that been a move, its completion
  // would never come, so the guard it set is cleared here instead of blocking every later move.
  if (tweener.IsPlaying()) StopMove();
  // The tilt does not raise the guard, so a further tilt replaces this one through the check
  // above.
  tweener = engine::Tweens::LocalRotate(*t, {x, 0, euler.z}, 0.15f).SetEase(engine::Ease::Linear);
}

void CameraHandle::SwitchCameraEnable(bool bo) {
  if (engine::Camera* cam = m_camMain.Get()) cam->SetEnabled(bo);
}

void CameraHandle::SetCamProjection(bool bo) {
  if (engine::Camera* cam = m_camMain.Get()) cam->orthographic = bo;
}

void CameraHandle::SetClearFlags(int type) {
  if (engine::Camera* cam = m_camMain.Get()) cam->clearFlags = type;
}

void CameraHandle::Shake(float seconds, float strength) {
  engine::Camera* camera = m_camMain.Get();
  if (!camera) return;
  auto* shake = camera->GetObject().GetComponent<CameraShake>();
  // The shake component is added on first use and reused afterwards.
  if (!shake) shake = camera->GetObject().AddComponent<CameraShake>();
  shake->Shake(seconds, strength);
}

}  // namespace proQuillo
