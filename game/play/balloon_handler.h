#pragma once
// BalloonHandler builds the balloon tracker of the map just built, with that map's star
// thresholds, and passes every star-level change on to the in-level panel and the hub.
#include <memory>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "game/play/star_level.h"

namespace proQuillo {

class MainMono;
class BalloonsOneLevel;

class BalloonHandler {
 public:
  BalloonHandler();
  ~BalloonHandler();
  BalloonHandler(const BalloonHandler&) = delete;
  BalloonHandler& operator=(const BalloonHandler&) = delete;

  void SetCom(MainMono* com) { Com = com; }
  void Init() {}
  // The level argument is not read: the map index comes from the player data (Parameter1).
  void SetLevel(int level);
  void RefreshCurLevel();
  // Default while no tracker exists.
  StarLevel GetCurStarLevel() const;
  void RemoveAtAll();

  MainMono* Com = nullptr;
  engine::Ref<engine::SceneObject> m_objBalloons;  // the balloon group of the current map
  std::unique_ptr<BalloonsOneLevel> m_balloons;    // the tracker of the current level

 private:
  void OnStarLevelChang(StarLevel level);
};

}  // namespace proQuillo
