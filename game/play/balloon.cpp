/*
 * Pops a balloon when the collider with the expected name touches it. OnCreate caches the parent,
 * collider, renderer and material, and showing or hiding works on the parent object, so the whole
 * balloon goes with it. OnTriggerEnter then runs in order: sound and vibration, hiding, the popped
 * event, the squash, the blade hold and last the skin's effect.
 */
#include "game/play/balloon.h"

#include "game/data/data_manager.h"
#include "game/data/game_events.h"
#include "game/play/play_services.h"
#include "game/play/pop_feel.h"
#include "platform/host/tuvo_game.h"
#include "game/play/star_level.h"

namespace proQuillo {
namespace {

// The scene's "Effects" group, which pop effects go under: looked up again only when the
// scene changed or the group went, not on every pop (a whole-scene search).
engine::SceneObject* EffectsGroup(engine::Scene* scene) {
  static engine::Scene* s_scene = nullptr;
  static engine::Ref<engine::SceneObject> s_group;
  if (scene != s_scene || !s_group) {
    // The pointer is only compared, never followed, so it may outlive its scene.
    s_scene = scene;
    s_group = scene ? scene->Find("Effects") : nullptr;
  }
  return s_group.Get();
}

}  // namespace

void Balloon::OnCreate() {
  engine::Transform* parent = GetTransform().GetParent();
  m_objParent = parent ? &parent->GetObject() : nullptr;
  // Taken once at creation; the pop effect is later sized from this value, not from the parent's
  // scale at that moment.
  if (parent) m_vecSacleParent = parent->GetLocalScale();
  m_col = GetObject().GetComponentInChildren<engine::Collider>();
  m_meshRender = GetObject().GetComponentInChildren<engine::MeshRenderer>();
  if (m_meshRender) m_matInit = m_matCur = m_meshRender->CurrentMaterial();
}

bool Balloon::GetBSelfActive() const { return m_objParent && m_objParent->ActiveSelf(); }

void Balloon::SetBSelfActive(bool value) {
  if (m_objParent && m_objParent->ActiveSelf() != value) m_objParent->SetActive(value);
}

void Balloon::UpdateMaterial(const std::shared_ptr<engine::Material>& mat) {
  m_matCur = mat;
  if (m_meshRender) m_meshRender->SetMaterial(mat);
}

void Balloon::OnTriggerEnter(engine::Collider& other) {
  // Contacts with other objects are ignored, so they neither pop the balloon nor make a sound.
  if (other.GetObject().GetName() != m_strNeedColName) return;
  DataManager& data = DataManager::Instance();
  PlayServices& tools = PlayServices::Get();
  if (data.GetTogSound()) tools.PlayAudio(0, false, 1);
  if (data.GetTogShake()) AndroidInvoke::TuvoGame::Shock(1, 10);
  // Hidden before the event is sent, so a listener that asks GetBSelfActive already gets false.
  SetBSelfActive(false);
  // The child collider gives the position; this object's own is used when there is none.
  GameEvents::Instance().BalloonPopped(m_col ? m_col->GetTransform().GetPosition() : GetTransform().GetPosition());
  engine::SceneObject* effects = EffectsGroup(GetScene());
  if (m_meshRender) PopSquash::Show(*m_meshRender, effects ? &effects->GetTransform() : nullptr);
  SawPictureHold::HoldBlade(other.GetTransform());

  std::vector<std::string> skin = StarLevelInfo::GetSkin(data.GetSelectID());
  // The effect's name is the second entry, so a shorter list has nothing to show.
  if (skin.size() < 2) return;  // a skin id without an entry pops without an effect
  engine::Vec3 at = m_col ? m_col->GetTransform().GetPosition() : GetTransform().GetPosition();
  engine::SceneObject* fx =
      tools.ShowEffect(skin[1], at, engine::Vec3::Zero(), 0, effects ? &effects->GetTransform() : nullptr);
  // Scales the effect with the balloon: a parent scale of 2 on each axis gives 0.36.
  if (fx) fx->GetTransform().SetLocalScale(m_vecSacleParent * 0.18f);
}

}  // namespace proQuillo
