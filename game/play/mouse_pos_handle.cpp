/*
 * Runs one pointer state machine per frame, reporting to the hub in a fixed order: press, drag,
 * release, then long press. A press over the user interface starts no pick or drag. The picked
 * transform, the picking flag and the hold timer carry the press from frame to frame and are reset
 * on release. Nothing is read while no hub is installed or the game is stopped.
 */
#include "game/play/mouse_pos_handle.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_server.h"
#include "game/data/frame_hooks.h"
#include "game/play/play_hub.h"

namespace proQuillo {
namespace {
engine::Vec3 Pointer() { return engine::Vec3(engine::Input::MousePosition(), 0); }
}  // namespace

void MousePosHandle::Init() { FrameHooks::Get().RegisterUpdate(engine::Handler<>(this, &MousePosHandle::Update)); }

void MousePosHandle::EtnerUICheck() {
  // With no touch on the screen, -1 asks about the mouse pointer.
  int fingerId = engine::Input::TouchCount() > 0 ? engine::Input::GetTouch(0).fingerId : -1;
  m_isEnterUI = engine::UiServer::IsPointerOverUi(fingerId);
}

bool MousePosHandle::PickTest(engine::Vec3 pointer) {
  engine::Camera* cam = engine::Camera::Main();
  if (!cam) return false;
  auto ray = cam->ScreenPointToRay(pointer);
  if (!engine::Physics::Raycast(ray.origin, ray.direction, 1000, hit, engine::Physics::kDefaultRaycastLayers))
    return false;
  isPicking = true;
  if (!m_tranPicked) startPos = pointer;
  m_tranPicked = &hit.collider->GetTransform();
  return true;
}

void MousePosHandle::Update() {
  PlayHub* hub = PlayHub::Get();
  if (!hub || hub->IsGameStopped()) return;

  if (engine::Input::GetMouseButtonDown(0)) {
    EtnerUICheck();
    if (!m_isEnterUI) {
      if (PickTest(Pointer())) hub->GetMouseDownObj(&m_tranPicked->GetObject());
      // Set even when the ray hit nothing, so a press on empty space can drag as well.
      isPicking = true;
      startPos = Pointer();
      hub->GetMouseDown(startPos);
    }
  }
  // This also runs in the frame of the press, so the hub gets a drag right after the down call.
  if (!m_isEnterUI && isPicking) {
    startPos = Pointer();
    hub->GetDragPos(Pointer());
  }
  if (engine::Input::GetMouseButtonUp(0)) {
    isPicking = false;
    startPos = Pointer();
    if (!m_isEnterUI && m_tranPicked) {
      startPos = engine::Vec3::Zero();
      m_tranPicked = nullptr;
    }
    m_isEnterUI = false;
    hub->GetMouseUpPos(Pointer());
    // Zero marks the timer as not running, so the next hold starts its own count.
    m_floMainTime = 0;
  }
  if (!engine::Input::GetMouseButton(0)) return;
  // Checked again on each held frame: sliding onto the interface stops the drag calls, and sliding
  // off lets them resume.
  EtnerUICheck();
  if (m_isEnterUI) return;
  if (m_floMainTime == 0) m_floMainTime = engine::Time::Now();
  // Repeats on every held frame past the limit, not once per hold: a hold begun at 5.0 reports on
  // each frame after 5.2.
  if (engine::Time::Now() - m_floMainTime > 0.2) hub->GetOnLongPress();
}

}  // namespace proQuillo
