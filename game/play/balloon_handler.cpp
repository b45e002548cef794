/*
 * Connects the star count of the map in play with the rest of the game. SetLevel looks up the
 * map's balloon group and thresholds and builds a tracker from them. The tracker then calls back
 * on a change of star level, and the callback hands the level on as an int. The remaining calls go
 * to the tracker and do nothing, or give Default, while none exists.
 */
#include "game/play/balloon_handler.h"

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/data/data_manager.h"
#include "game/data/game_events.h"
#include "game/play/play_hub.h"
#include "game/play/balloons_one_level.h"
#include "game/play/play_services.h"

namespace proQuillo {
namespace {
// "Map{0}(Clone)/SphereGroup": the map instance sits under "GameGear", so the instance is
// found by name and the group below it, both active.
engine::SceneObject* FindGroup(int mapIndex) {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  // Map names count from 1, so index 0 looks up "Map1(Clone)".
  engine::SceneObject* map = e->GetScene().Find("Map" + std::to_string(mapIndex + 1) + "(Clone)");
  if (!map) return nullptr;
  engine::Transform* group = map->GetTransform().Find("SphereGroup");
  return group && group->GetObject().ActiveInHierarchy() ? &group->GetObject() : nullptr;
}
}  // namespace

BalloonHandler::BalloonHandler() = default;
BalloonHandler::~BalloonHandler() = default;

void BalloonHandler::SetLevel(int) {
  int i = DataManager::Instance().GetParameter1();
  m_objBalloons = FindGroup(i);
  // The old tracker has to stop here: the new one is built before the assignment destroys it, and
  // the early return below leaves it in place.
  if (m_balloons) m_balloons->RemoveEvent();
  std::vector<int> count;
  StarLevelInfo::GetStarLevelInfo(i, count);
  if (count.empty()) {
    engine::Log::Info("-------->count is null");
    return;
  }
  // A null group still yields a tracker, but one that never starts counting.
  m_balloons = std::make_unique<BalloonsOneLevel>(m_objBalloons.Get(), count[0], count[1], count[2]);
  m_balloons->AddListOnLevelChang([this](StarLevel level) { OnStarLevelChang(level); });
}

void BalloonHandler::RefreshCurLevel() {
  if (m_balloons) m_balloons->ReSetDefault();
}

StarLevel BalloonHandler::GetCurStarLevel() const {
  return m_balloons ? m_balloons->GetCurStarLevel() : StarLevel::Default;
}

void BalloonHandler::RemoveAtAll() {
  if (m_balloons) m_balloons->RemoveEvent();
}

void BalloonHandler::OnStarLevelChang(StarLevel level) {
  GameEvents::Instance().StarsChanged(static_cast<int>(level));
  PlayServices::Get().UIGetStarLevel(static_cast<int>(level));
  if (PlayHub* hub = PlayHub::Get()) hub->GetStarLevel(static_cast<int>(level));
}

}  // namespace proQuillo
