#pragma once
// BalloonsOneLevel counts the popped balloons of one level once per physics step and turns
// the count into a star level against the map's three thresholds, reporting each change.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "game/play/balloon.h"
#include "game/play/star_level.h"

namespace proQuillo {

class BalloonsOneLevel {
 public:
  // Collects the balloons under obj (the map's "SphereGroup"), gives them the selected skin's
  // material and starts counting.
  BalloonsOneLevel(engine::SceneObject* obj, int onStarCount, int twoStarCount, int threeStarCount);
  ~BalloonsOneLevel();
  BalloonsOneLevel(const BalloonsOneLevel&) = delete;
  BalloonsOneLevel& operator=(const BalloonsOneLevel&) = delete;

  void AddListOnLevelChang(std::function<void(StarLevel)> act) { m_actOnStarLevelChang = std::move(act); }
  void UpdateMaterial(const std::shared_ptr<engine::Material>& mat);
  // Every balloon shown again; the star level back to Default (no listener call).
  void ReSetDefault();
  // Stops counting.
  void RemoveEvent();
  StarLevel GetCurStarLevel() const { return m_curLevel; }

  engine::Ref<engine::Transform> m_tran;       // the balloon group
  engine::Ref<engine::SceneObject> m_obj;
  std::optional<std::vector<engine::Ref<Balloon>>> m_lisBall;  // in renderer order
  StarLevel m_curLevel = StarLevel::Zero;
  int m_curCount = 0;       // balloons found by Init
  int m_curBurstCount = 0;  // popped count at the last evaluation
  // The scene's hierarchy at the last full count (UINT64_MAX: count again): a balloon pops by
  // being switched off, so while it stands the count cannot have changed.
  uint64_t m_countedHierarchy = UINT64_MAX;
  int m_oneStar = 0, m_twoStar = 0, m_threeStar = 0;
  std::function<void(StarLevel)> m_actOnStarLevelChang;

 private:
  void Init();
  void AddEvent();
  void OnBallsCountChange();
  void ChangLevel(StarLevel level);
};

}  // namespace proQuillo
