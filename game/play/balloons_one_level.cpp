/*
 * Turns the number of switched-off balloons into a star level. The constructor collects the
 * balloons through their renderers and then hooks the counting into the fixed update. A step
 * recounts only when the scene's hierarchy has changed, and a new count is compared with the
 * thresholds. The count, the hierarchy mark and the level belong together, so Init and
 * ReSetDefault reset all three.
 */
#include "game/play/balloons_one_level.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/data/data_manager.h"
#include "game/data/frame_hooks.h"
#include "game/play/play_services.h"

namespace proQuillo {

BalloonsOneLevel::BalloonsOneLevel(engine::SceneObject* obj, int onStarCount, int twoStarCount, int threeStarCount) {
  // Without a group nothing is registered and the balloon list stays unset, which the other
  // methods check for.
  if (!obj) {
    engine::Log::Info("------BallonsOneLevel: obj can not be null");
    return;
  }
  m_obj = obj;
  m_tran = &obj->GetTransform();
  m_oneStar = onStarCount;
  m_twoStar = twoStarCount;
  m_threeStar = threeStarCount;
  Init();
  m_actOnStarLevelChang = nullptr;
  // Comes last, so that the first counting step finds the list filled.
  AddEvent();
}

BalloonsOneLevel::~BalloonsOneLevel() { RemoveEvent(); }

void BalloonsOneLevel::Init() {
  if (m_lisBall) m_lisBall->clear();
  m_lisBall.emplace();
  m_curBurstCount = 0;
  m_countedHierarchy = UINT64_MAX;
  m_curLevel = StarLevel::Default;

  std::vector<engine::MeshRenderer*> renderers = m_obj->GetComponentsInChildren<engine::MeshRenderer>();
  m_curCount = static_cast<int>(renderers.size());

  // One new material for the whole level: the selected skin's look. A skin id without an
  // entry leaves the balloons as the map made them.
  std::shared_ptr<engine::Material> mat;
  std::vector<std::string> skin = StarLevelInfo::GetSkin(DataManager::Instance().GetSelectID());
  if (!skin.empty()) mat = PlayServices::Get().ResourcesLoadMaterial("Material/" + skin[0]);

  for (engine::MeshRenderer* r : renderers) {
    engine::SceneObject& o = r->GetObject();
    Balloon* b = o.GetComponent<Balloon>();
    // Added only where missing, so a second tracker over the same map reuses the components of the
    // first.
    if (!b) b = o.AddComponent<Balloon>();
    m_lisBall->push_back(b);
    if (mat) b->UpdateMateril(mat);
  }
}

void BalloonsOneLevel::UpdateMaterial(const std::shared_ptr<engine::Material>& mat) {
  if (!m_lisBall) return;
  for (auto& b : *m_lisBall)
    if (b) b->UpdateMateril(mat);
}

void BalloonsOneLevel::ReSetDefault() {
  m_curBurstCount = 0;
  m_countedHierarchy = UINT64_MAX;
  m_curLevel = StarLevel::Default;
  if (!m_lisBall) return;
  for (size_t i = 0; i < m_lisBall->size(); ++i) {
    Balloon* b = (*m_lisBall)[i].Get();
    if (!b) {
      engine::Log::Info("------------m_lisBall[i] is null");
      continue;
    }
    b->SetBSelfActive(true);
  }
}

void BalloonsOneLevel::AddEvent() {
  FrameHooks::Get().RegisterFixedUpdate(engine::Handler<>(this, &BalloonsOneLevel::OnBallsCountChange));
}

void BalloonsOneLevel::RemoveEvent() {
  FrameHooks::Get().UnregisterFixedUpdate(engine::Handler<>(this, &BalloonsOneLevel::OnBallsCountChange));
}

void BalloonsOneLevel::OnBallsCountChange() {
  if (!m_lisBall || m_lisBall->empty()) return;
  uint64_t hierarchy = engine::Scene::HierarchyVersion();
  if (hierarchy == m_countedHierarchy) return;
  int c = 0;
  for (auto& b : *m_lisBall) {
    // Leaving before the hierarchy is noted makes the next step count again.
    if (!b) return;  // the map is going away under us: no verdict this step
    if (!b->GetBSelfActive()) ++c;
  }
  m_countedHierarchy = hierarchy;
  // A hierarchy change that popped no balloon ends here.
  if (c == m_curBurstCount) return;
  // With thresholds 3, 5 and 8, a count of 4 gives One, 6 gives Two and 9 gives Three.
  m_curBurstCount = c;
  // At least the third threshold: a step that pops past it still earns three stars.
  if (c >= m_threeStar) {
    if (m_curLevel != StarLevel::Three) ChangLevel(StarLevel::Three);
  } else if (c < m_twoStar) {
    // Below the first threshold the level stays as it is; it is not taken back.
    if (c < m_oneStar || m_curLevel == StarLevel::One) return;
    ChangLevel(StarLevel::One);
  } else {
    if (m_curLevel == StarLevel::Two) return;
    ChangLevel(StarLevel::Two);
  }
}

void BalloonsOneLevel::ChangLevel(StarLevel level) {
  // Stored before the call, so a listener that asks for the current level already reads the new
  // one.
  m_curLevel = level;
  if (m_actOnStarLevelChang) m_actOnStarLevelChang(level);
}

}  // namespace proQuillo
