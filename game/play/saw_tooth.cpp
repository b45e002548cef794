/*
 * Drives the saw from rest through pull, launch and flight to a stop. SetLevel puts it at rest and
 * starts the blade's spin; the pointer calls then move it, and a release goes through AddForce,
 * which hooks up the per-frame and contact handlers that run the flight. While flying,
 * OnLateUpdate keeps recording velocity and position, and OnCollisionEnter computes its bounce
 * from that record. StopGame unhooks everything, so another SetLevel is needed before the blade
 * spins again. The first SetLevel must not be a refresh, because a refresh keeps the old view
 * corners.
 */
#include "game/play/saw_tooth.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "game/data/data_manager.h"
#include "game/data/frame_hooks.h"
#include "game/play/customs_handle.h"
#include "game/play/map_handle.h"
#include "game/play/math_handle.h"
#include "game/play/play_hub.h"
#include "game/play/play_services.h"
#include "game/play/saw_blade_mesh.h"
#include "platform/host/tuvo_game.h"

namespace proQuillo {
namespace {
using engine::Vec3;

// The current level number (CustomsHandle.CurLevel); -1 without a level keeper.
int CurLevel() {
  PlayHub* hub = PlayHub::Get();
  return hub && hub->CH() ? hub->CH()->CurLevel : -1;
}

// Equal within about 0.00001 units; used for world positions, velocities and pointer positions
// alike.
bool Same(Vec3 a, Vec3 b) { return (a - b).SqrMagnitude() < 1e-10f; }

engine::Transform* ChildNamed(engine::Transform& t, const char* name) {
  for (engine::Transform* c : t.Children())
    if (c->GetObject().GetName() == name) return c;
  return nullptr;
}

}  // namespace

// With a null object the references stay empty, which is why the methods below test them before
// use.
SawTooth::SawTooth(engine::SceneObject* obj, Vec3 initPos) {
  m_colNormal = engine::Color(0.933f, 0.945f, 0.965f, 1);  // steel: the metal picture shows as drawn
  m_colSelect = engine::Color(0.78f, 0.04f, 0.147f, 1);
  if (!obj) {
    engine::Log::Info("------>can not be null !!!");
    return;
  }
  m_obj = obj;
  m_tran = &obj->GetTransform();
  m_tranJuZi = ChildNamed(*m_tran, "Juzi");
  m_rig = obj->GetComponent<engine::Rigidbody>();
  m_monBe = obj->AddComponent<SawToothBeHav>();
  if (m_tranJuZi)
    if (auto* mesh = m_tranJuZi->GetObject().GetComponentInChildren<engine::MeshRenderer>(true)) {
      mesh->SetMesh(SawBladeMesh());  // the rounded steel blade in place of the plain toothed disk
      m_matSawTooth = mesh->GetMaterial();
    }
  if (engine::Transform* trail = ChildNamed(*m_tran, "Trail")) m_objTrail = &trail->GetObject();
  if (m_rig) m_rig->SetUseGravity(false);
  m_curState = SawToothState::Init;
  m_vecInitPos = initPos;
  UpdatePos(initPos);
  m_bIsBeginDrag = false;
  m_bIsEject = false;
}

SawTooth::~SawTooth() { *alive_ = false; }

void SawTooth::NewMovePath(engine::Transform* movePath) { m_movePath = std::make_unique<CreateMovePath>(movePath); }

// Writes both the transform and the body so that they agree on where the saw is.
void SawTooth::UpdatePos(Vec3 vec) {
  if (m_tran) m_tran->SetPosition(vec);
  if (m_rig) m_rig->SetPosition(vec);
}

void SawTooth::SetLevel(int, bool isRefresh) {
  if (!m_obj) return;
  PlayHub* level = PlayHub::Get();
  m_obj->SetActive(true);
  // The rest position must be set before UpdatePos and CalculateConerPos below, since both use it.
  m_vecInitPos = level && level->MP() ? level->MP()->GetSawToothPos() : Vec3::Zero();
  if (level) m_tran->SetLocalScale(level->GetSawToothScale());

  if (m_rig) {
    m_rig->SetUseGravity(false);
    m_rig->SetVelocity(Vec3::Zero());
  }
  if (m_objTrail) m_objTrail->SetActive(false);
  UpdatePos(m_vecInitPos);

  m_curState = SawToothState::Init;
  m_lastVelDir = Vec3::Zero();
  m_lastSawPos = m_tran->GetPosition();
  m_bIsBeginDrag = m_bIsEject = m_bIsClickEmpty = false;
  m_objCurClick = nullptr;
  m_bIsFirstShake = true;
  m_vecMousePos = Vec3::Zero();
  SetBladeColor(m_colNormal);
  // What the last flight left must not reach this one: a long press's stored horizontal
  // speed would otherwise be handed to the first wall of the next level, and the repeat
  // count would widen its first bounces.
  m_velX = 0;
  m_bIsInLongPress = m_bIsHadSlowDown = false;
  lianxu = 0;
  lastColObj = nullptr;

  FrameHooks::Get().RegisterFixedUpdate(engine::Handler<>(this, &SawTooth::RotateCtl));
  // Removes the flight handlers only; the spin registered just above stays, so the blade turns
  // while at rest.
  RemoveEvent();
  if (!isRefresh) CalculateConerPos();
  // Also drops a hint still pending from the previous flight.
  PlayServices::Get().RemoveAllDelay();
  if (m_movePath) m_movePath->SetBCloseCol(false);
}

// Corners 1 to 4 are bottom left, bottom right, top left and top right, with y growing upwards.
// They are taken at the saw's depth because a perspective view shows a different width at each
// depth.
void SawTooth::CalculateConerPos() {
  engine::Camera* cam = engine::Camera::Main();
  if (!cam) return;
  float d = cam->WorldToScreenPoint(m_vecInitPos).z;
  float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
  m_vecPos1 = cam->ScreenToWorldPoint({0, 0, d});
  m_vecPos2 = cam->ScreenToWorldPoint({w, 0, d});
  m_vecPos3 = cam->ScreenToWorldPoint({0, h, d});
  m_vecPos4 = cam->ScreenToWorldPoint({w, h, d});
}

void SawTooth::RotateCtl() {
  if (m_tranJuZi && m_tran) m_tranJuZi->Rotate(m_tran->Forward() * -m_floRotSpeed);
}

void SawTooth::GetMouseDownObj(engine::SceneObject* obj) {
  // A grab counts only while the saw is at its rest position, so it cannot be caught in flight.
  if (!m_bInMainPanel || !obj || obj != m_obj.Get() || !Same(m_tran->GetPosition(), m_vecInitPos)) return;
  m_objCurClick = obj;
  m_bIsBeginDrag = true;
}

void SawTooth::GetMouseDown(Vec3 pos) {
  if (!m_bInMainPanel) return;
  // Relies on GetMouseDownObj having run first for the same press. A press beside the saw becomes
  // the origin for a relative drag.
  if (!IsGrabbed()) m_vecMousePos = pos;
  else m_bIsClickEmpty = true;
  PlayServices::Get().HidePanel("PanelGuidance1");
}

void SawTooth::GetDragPos(Vec3 pos) {
  if (!m_bInMainPanel || !m_tran || Same(pos, lastPos)) return;
  lastPos = pos;
  Vec3 p;
  if (IsGrabbed()) {
    engine::Camera* cam = engine::Camera::Main();
    if (!cam) return;
    // Keeps the saw at its present depth while it follows the pointer.
    float depth = cam->WorldToScreenPoint(m_tran->GetPosition()).z;
    p = cam->ScreenToWorldPoint({pos.x, pos.y, depth});
  } else if (m_bIsClickEmpty) {
    // A launch sets this flag and clears the grab, so drags during the flight end here.
    return;
  } else {
    // One pixel of drag is 1/200 world unit, in the drag's direction.
    Vec3 u = (pos - m_vecMousePos).Normalized();
    // For example, 60 pixels to the right of the press puts the saw 0.3 units right of its rest
    // position.
    float k = engine::Distance(m_vecMousePos, pos) / 200;
    p = {m_vecInitPos.x + u.x * k, m_vecInitPos.y + u.y * k, m_vecInitPos.z};
  }
  m_curState = SawToothState::BeDrawing;
  if (m_bIsFirstShake && DataManager::Instance().GetTogShake()) {
    m_bIsFirstShake = false;
    AndroidInvoke::TuvoGame::Shock(1, 10);
  }
  // A longer pull keeps its direction but is cut to the limit: 0.8 units away becomes 0.5.
  if (!(engine::Distance(m_vecInitPos, p) < m_floMaxDistance))
    p = m_vecInitPos + (p - m_vecInitPos).Normalized() * m_floMaxDistance;
  UpdatePos(p);
  auto [pull, length] = GetOffsetValue();
  // Passes the same direction and force that a release would hand to AddForce.
  if (m_movePath) m_movePath->newMovePath(m_tran->GetPosition(), m_rig.Get(), pull, length * m_floAddForceBaseDit);
  // Needed for drags that began beside the saw: without it the release would not launch.
  m_bIsBeginDrag = true;
}

void SawTooth::GetMouseUpPos(Vec3) {
  m_bIsInLongPress = false;
  m_bIsHadSlowDown = false;
  if (!(BladeColor() == m_colNormal)) SetBladeColor(m_colNormal);
  if (m_bIsBeginDrag && m_tran) {
    auto [pull, length] = GetOffsetValue();
    // Too short a pull, such as a plain click on the saw, puts it back at rest without a launch.
    if (length < m_floMinDistance) {
      UpdatePos(m_vecInitPos);
    } else {
      // The pull vector is not normalised, so the impulse grows with the square of the pull: 0.5
      // units give 0.5 * 1.5 = 0.75, and 0.25 units give 0.1875.
      AddForce(pull, length * m_floAddForceBaseDit);
      ShowLevelThreeHint();
      m_bIsClickEmpty = true;
    }
  }
  if (m_movePath) m_movePath->HideAllSphere();
  m_bIsBeginDrag = false;
  m_objCurClick = nullptr;
}

void SawTooth::GetOnLongPress() {
  if (m_bInMainPanel) m_bIsInLongPress = true;
}

// Gravity stays off until here, so the saw does not fall while resting or being pulled.
void SawTooth::AddForce(Vec3 dir, float force) {
  AddEvent();
  if (m_objTrail) m_objTrail->SetActive(true);
  if (m_rig) m_rig->SetUseGravity(true);
  m_bIsEject = true;
  m_curState = SawToothState::Moving;
  if (m_rig) m_rig->AddForce(dir * force, engine::ForceMode::Impulse);
  if (m_movePath) m_movePath->SetBCloseCol(true);
}

void SawTooth::ShowLevelThreeHint() {
  if (CurLevel() != 2) return;
  std::weak_ptr<bool> alive = alive_;
  // The weak pointer expires with this object, so a late call touches no member of a destroyed
  // saw. State and level are tested again because either may have changed during the delay.
  PlayServices::Get().DelayCall(2, [this, alive] {
    if (alive.expired()) return;
    if (m_curState == SawToothState::Moving && CurLevel() == 2)
      PlayServices::Get().ShowPanelTips("PanelGuidance1");
  });
}

void SawTooth::StopGame() {
  RemoveAllEvent();
  m_curState = SawToothState::Stop;
  if (m_rig) {
    m_rig->SetVelocity(Vec3::Zero());
    m_rig->SetUseGravity(false);
  }
}

void SawTooth::RemoveAllEvent() {
  FrameHooks::Get().UnregisterFixedUpdate(engine::Handler<>(this, &SawTooth::RotateCtl));
  RemoveEvent();
}

// Must stay matched with RemoveEvent: a handler added here but not removed there would outlive the
// flight.
void SawTooth::AddEvent() {
  FrameHooks& hub = FrameHooks::Get();
  hub.RegisterUpdate(engine::Handler<>(this, &SawTooth::OnUpdate));
  hub.RegisterLateUpdate(engine::Handler<>(this, &SawTooth::OnLateUpdate));
  if (!m_monBe) return;
  m_monBe->AddTriggerEnter(SawToothBeHav::TriggerHandler(this, &SawTooth::OnTriggerEnter));
  m_monBe->AddTriggerStay(SawToothBeHav::TriggerHandler(this, &SawTooth::OnTriggerStay));
  m_monBe->AddCollisionEnter(SawToothBeHav::CollisionHandler(this, &SawTooth::OnCollisionEnter));
}

void SawTooth::RemoveEvent() {
  FrameHooks& hub = FrameHooks::Get();
  hub.UnregisterUpdate(engine::Handler<>(this, &SawTooth::OnUpdate));
  hub.UnregisterLateUpdate(engine::Handler<>(this, &SawTooth::OnLateUpdate));
  if (!m_monBe) return;
  m_monBe->RemoveTriggerEnter(SawToothBeHav::TriggerHandler(this, &SawTooth::OnTriggerEnter));
  m_monBe->RemoveTriggerStay(SawToothBeHav::TriggerHandler(this, &SawTooth::OnTriggerStay));
  m_monBe->RemoveCollisionEnter(SawToothBeHav::CollisionHandler(this, &SawTooth::OnCollisionEnter));
}

// The vector points from the saw back to rest, which is the launch direction. Pulled 0.5 straight
// down, it gives (0, 0.5, 0) and 0.5.
std::pair<Vec3, float> SawTooth::GetOffsetValue() const {
  Vec3 now = m_tran ? m_tran->GetPosition() : m_vecInitPos;
  return {m_vecInitPos - now, engine::Distance(m_vecInitPos, now)};
}

void SawTooth::OnUpdate() {
  if (m_curState != SawToothState::Moving || !m_bIsInLongPress || IsGrabbed() || m_bIsHadSlowDown || !m_rig) return;
  SetBladeColor(m_colSelect);
  // Acts once per hold; the release clears the flag. A velocity of (4, 3, 0) becomes (0, 3, 0)
  // with 4 stored, and a zero x does not overwrite a speed stored earlier.
  m_bIsHadSlowDown = true;
  Vec3 v = m_rig->GetVelocity();
  if (v.x != 0) m_velX = v.x;
  m_rig->SetVelocity({0, v.y, v.z});
}

void SawTooth::OnLateUpdate() {
  if (!m_rig || !m_tran) return;
  Vec3 v = m_rig->GetVelocity();
  // Position and velocity are recorded together because the bounce needs the motion from before
  // the contact, which the physics may already have altered when the collision is reported.
  if (!Same(v, m_lastVelDir)) {
    m_lastVelDir = v;
    m_lastSawPos = m_tran->GetPosition();
  }
  if (!m_bIsEject) return;
  Vec3 p = m_tran->GetPosition();
  bool out = p.x > m_vecPos2.x || p.x < m_vecPos1.x || p.y > m_vecPos4.y || p.y < m_vecPos1.y;
  if (!out) return;
  if (PlayHub* hub = PlayHub::Get()) hub->OnSawToothBoundOutdary();
  // Unregisters this handler too, so the same flight does not report leaving the view again on
  // later frames.
  StopGame();
}

void SawTooth::OnTriggerEnter(engine::Collider& c) {
  if (c.GetObject().CompareTag(m_tagWind) && DataManager::Instance().GetTogSound())
    PlayServices::Get().PlayAudio(2, false, 1);
}

void SawTooth::OnTriggerStay(engine::Collider& c) {
  engine::SceneObject& zone = c.GetObject();
  bool velocity = zone.CompareTag(m_tagVelocity), wind = zone.CompareTag(m_tagWind);
  if ((!velocity && !wind) || !m_rig) return;
  engine::Transform& t = zone.GetTransform();
  if (t.ChildCount() < 2) return;  // a zone's direction is set by its first two children
  Vec3 d = (t.GetChild(1)->GetPosition() - t.GetChild(0)->GetPosition()).Normalized();
  if (velocity) {
    // Keeps the speed and replaces the direction: at speed 5 with the children one above the
    // other, the saw leaves with (0, 5, 0). The small impulse then adds speed on each call while
    // it stays inside.
    m_rig->SetVelocity(d * m_rig->GetVelocity().Magnitude());
    m_rig->AddForce(d * 0.1f, engine::ForceMode::Impulse);
  } else {
    m_rig->AddForce(d * m_floWindForce, engine::ForceMode::Force);
  }
}

void SawTooth::OnCollisionEnter(const engine::Collision& k) {
  engine::SceneObject* o = k.gameObject;
  if (!o || !o->CompareTag(m_tagTarget) || !m_rig) return;
  PlayServices& tools = PlayServices::Get();
  if (DataManager::Instance().GetTogSound()) tools.PlayAudio(1, false, 1);

  Vec3 P = m_lastSawPos, V = m_lastVelDir;
  Vec3 C = k.contactCount() > 0 ? k.GetContact(0).point : P;
  if (engine::SceneObject* fx = tools.ShowEffect(m_strHit, C, Vec3::Zero(), 0, nullptr))
    fx->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});

  // Reflect about the normal from the contact back to where the last velocity began.
  Vec3 n = (P - C).Normalized();
  // For example V = (3, -4) on a floor with n = (0, 1): the dot product is -4, so r = (3, 4).
  Vec3 r = V - n * (2 * engine::Dot(V, n));
  // The speed of 5 in that example is raised to 6, so a slow saw still bounces clear.
  float s = engine::Clamp(V.Magnitude(), 6.0f, 12.0f);
  engine::Random& random = m_random ? *m_random : engine::Random::Global();
  // lianxu still holds the count from before this hit, so the wider turn starts with the fifth hit
  // in a row on one wall.
  float a = lianxu >= 3 ? random.Range(-5.0f, 5.0f) : random.Range(-1.0f, 1.0f);
  Vec3 e = MathHandle::RotaFormCenterXY(a, r.Normalized()).Normalized();
  // Flat bounces get a lift so that the saw does not skim along a floor or a ceiling.
  if ((e.y > 0 && e.y <= 0.2f) || (e.y > -0.2f && e.y <= 0)) e = (e + Vec3(0, 0.5f, 0)).Normalized();
  // A level bounce (1, 0) is lifted to about (0.89, 0.45) and at speed 6 gives about (5.4, 2.7).
  Vec3 w = e * s;
  m_lianXuFanTan = (P - V).Normalized() * s;

  if (o == lastColObj.Get()) ++lianxu;
  else lianxu = 0;
  lastColObj = o;

  engine::RaycastHit hit;
  // Looks along the new path for an obstacle on the masked layer within 0.5 units and, if there is
  // one, takes the alternative velocity.
  if (engine::Physics::Raycast(P, w.Normalized(), 10, hit, kCloseObstacleMask) && engine::Distance(hit.point, P) < 0.5f)
    w = m_lianXuFanTan;

  // Moves the saw back to where its last velocity was recorded, so the bounce starts from there
  // and not from the contact.
  UpdatePos(P);
  // Comes after the obstacle test, so the stored speed replaces x in either velocity. It keeps the
  // sign it had when taken, and the total is not clamped again: 4 stored with w = (-3.6, 4.8)
  // gives (4, 4.8), a speed of about 6.25.
  if (m_velX != 0) {
    w.x = m_velX;
    m_velX = 0;
  }
  m_rig->SetVelocity(w);
}

void SawTooth::SetBladeColor(engine::Color c) {
  if (m_matSawTooth) m_matSawTooth->color = c;
}

// Without a material it reports the normal colour, so a release sees nothing to restore.
engine::Color SawTooth::BladeColor() const { return m_matSawTooth ? m_matSawTooth->color : m_colNormal; }

}  // namespace proQuillo
