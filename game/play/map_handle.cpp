/*
 * Builds the map for a level and extracts the saw and camera placement from it. CreateMap removes
 * the previous map, instantiates the new one, copies the anchors' values into plain vectors and
 * then destroys the anchors. The getters read those vectors, so they stay usable after the
 * anchors, and even the map, are gone. Levels past the last fixed map get an index from
 * RandomLevel, whose history prevents early repeats.
 */
#include "game/play/map_handle.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/data/data_manager.h"
#include "game/play/play_services.h"
#include "game/play/star_level.h"

namespace proQuillo {
namespace {
// Indices start at 0 but template names at 1: index 0 is Map/Map1.
std::string MapPath(int index) { return "Map/Map" + std::to_string(index + 1); }
}  // namespace

void MapHandle::Init() { FindGameGear(); }

void MapHandle::FindGameGear() {
  engine::Engine* e = engine::Engine::Current();
  engine::SceneObject* gear = e ? e->GetScene().Find(str4) : nullptr;
  m_tranGameGear = gear ? &gear->GetTransform() : nullptr;
}

void MapHandle::CreateMap(int level) {
  if (level < 0) return;
  if (level > StarLevelInfo::levelCount - 1) level = RandomLevel();
  m_nRandom = level;
  DataManager::Instance().SetParameter1(m_nRandom);

  PlayServices& tools = PlayServices::Get();
  if (m_goMap) tools.DestroyObj(m_goMap.Get());
  m_goMap = nullptr;
  m_tranMap = nullptr;
  // The reference reads as empty once its object is destroyed, so the parent is looked up again.
  if (!m_tranGameGear) FindGameGear();

  engine::SceneObject* map = tools.ResourcesLoad(MapPath(m_nRandom), engine::Vec3::Zero(), engine::Quat::Identity(),
                                                 m_tranGameGear.Get());
  if (!map) {
    // The loader's line is informational; without a map the level cannot be played at all.
    engine::Log::Error("MapHandle: level " + std::to_string(level) + " has no map (" + MapPath(m_nRandom) +
                       "); nothing to play");
    return;
  }
  m_goMap = map;
  m_tranMap = &map->GetTransform();

  // Direct children only: a nested object of the same name is not an anchor.
  auto child = [&](const char* name) -> engine::Transform* {
    for (engine::Transform* c : m_tranMap->Children())
      if (c->GetObject().GetName() == name && !c->GetObject().IsDestroying()) return c;
    return nullptr;
  };
  m_tranSawTooth = child(str1);
  m_tranCamera = child(str2);
  engine::Transform* group = child(str3);
  m_sphereGroup = group ? &group->GetObject() : nullptr;

  // Values must be copied before the anchors are destroyed below; a map lacking an anchor keeps
  // the values of the map before it.
  if (m_tranCamera) m_vecCamerPos = m_tranCamera->GetPosition();
  if (m_tranSawTooth) {
    m_vecSawtoothPos = m_tranSawTooth->GetPosition();
    m_vecSawtoothScale = m_tranSawTooth->GetLocalScale();
  }
  if (m_tranCamera) tools.DestroyObj(&m_tranCamera->GetObject());
  if (m_tranSawTooth) tools.DestroyObj(&m_tranSawTooth->GetObject());
}

void MapHandle::ClearMap() {
  if (m_goMap) PlayServices::Get().DestroyObj(m_goMap.Get());
  m_goMap = nullptr;
  m_tranMap = nullptr;
}

int MapHandle::RandomLevel() {
  if (!m_lisRandom) m_lisRandom.emplace();
  std::vector<int>& history = *m_lisRandom;
  int last = -1;
  // Picks come in rounds of ten different levels. The last pick is carried over so that a new
  // round cannot open with the level just played.
  if (history.size() == 10) {
    last = history.back();
    history.clear();
  }
  engine::Random& random = m_random ? *m_random : engine::Random::Global();
  auto seen = [&](int r) {
    for (int h : history)
      if (h == r) return true;
    return false;
  };
  int r = 0;
  // The tenth pick of a round must differ from nine others, so this loop needs a levelCount of at
  // least 10 to finish.
  do {
    // Ten neighbouring draws share one index: 30 to 39 all give 3.
    r = random.Range(0, StarLevelInfo::levelCount * 10) / 10;
  } while (seen(r) || r == last);
  history.push_back(r);
  return r;
}

}  // namespace proQuillo
