/*
 * Owns the one SawTooth and forwards calls to it. Init must run first: until then m_sawTooth is
 * empty and the forwarders do nothing.
 */
#include "game/play/saw_ctl_handler.h"

#include "engine/core/engine.h"
#include "game/play/saw_tooth.h"
#include "game/play/star_level.h"

namespace proQuillo {
namespace {
engine::Transform* Child(engine::SceneObject* parent, const char* name) {
  return parent ? parent->GetTransform().Find(name) : nullptr;
}
}  // namespace

// Defined here because the header only forward-declares SawTooth, and unique_ptr needs the
// complete type to destroy it.
SawCtlHandler::SawCtlHandler() = default;
SawCtlHandler::~SawCtlHandler() = default;

void SawCtlHandler::Init() {
  engine::Engine* e = engine::Engine::Current();
  if (!m_obj3DStooth && e) m_obj3DStooth = e->GetScene().Find("3DSawTooth");
  engine::Transform* saw = Child(m_obj3DStooth.Get(), "SawTooth");
  // A SawTooth is made even when the scene has no saw; it then gets a null object, and its own
  // checks have to cope with that.
  m_sawTooth = std::make_unique<SawTooth>(saw ? &saw->GetObject() : nullptr, engine::Vec3::Zero());
  m_sawTooth->NewMovePath(Child(m_obj3DStooth.Get(), "MovePath"));
}

void SawCtlHandler::RemoveAtAll() {
  if (m_sawTooth) m_sawTooth->RemoveAllEvent();
}
void SawCtlHandler::SetLevel(int level, bool isRefresh) {
  if (m_sawTooth) m_sawTooth->SetLevel(level, isRefresh);
}
void SawCtlHandler::GetMouseDownObj(engine::SceneObject* obj) {
  if (m_sawTooth) m_sawTooth->GetMouseDownObj(obj);
}
void SawCtlHandler::GetMouseDown(engine::Vec3 pos) {
  if (m_sawTooth) m_sawTooth->GetMouseDown(pos);
}
void SawCtlHandler::GetDragPos(engine::Vec3 pos) {
  if (m_sawTooth) m_sawTooth->GetDragPos(pos);
}
void SawCtlHandler::GetMouseUpPos(engine::Vec3 pos) {
  if (m_sawTooth) m_sawTooth->GetMouseUpPos(pos);
}
void SawCtlHandler::GetStarLevel(int level) {
  if (level == static_cast<int>(StarLevel::Three) && m_sawTooth) m_sawTooth->StopGame();
}
void SawCtlHandler::StopMove() {
  if (m_sawTooth) m_sawTooth->StopGame();
}
void SawCtlHandler::GetOnLongPress() {
  // Only raises a flag, and only while the main panel is active; SawTooth::OnUpdate acts on it
  // during flight, and the release clears it.
  if (m_sawTooth && m_sawTooth->GetBInPanelMain()) m_sawTooth->m_bIsInLongPress = true;
}
void SawCtlHandler::BInPanelMain(bool value) {
  if (m_sawTooth) m_sawTooth->SetBInPanelMain(value);
}

}  // namespace proQuillo
