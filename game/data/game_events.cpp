#include "game/data/game_events.h"

#include <algorithm>

namespace proQuillo {

GameEvents& GameEvents::Instance() {
  static GameEvents events;
  return events;
}

int GameEvents::Add(Listeners listeners) {
  m_lisEntries.push_back({m_nNextId, std::move(listeners)});
  return m_nNextId++;
}

void GameEvents::Remove(int id) {
  std::erase_if(m_lisEntries, [id](const Entry& e) { return e.id == id; });
}

template <class F>
void GameEvents::Each(F call) {
  // Ids, not references: a listener may add or remove listeners while it runs.
  std::vector<int> ids;
  for (const Entry& e : m_lisEntries) ids.push_back(e.id);
  for (int id : ids) {
    auto it = std::find_if(m_lisEntries.begin(), m_lisEntries.end(), [id](const Entry& e) { return e.id == id; });
    if (it == m_lisEntries.end()) continue;
    Listeners copy = it->listeners;  // the entry may go while it is called
    call(copy);
  }
}

void GameEvents::StarsChanged(int star) {
  Each([&](Listeners& l) { if (l.starsChanged) l.starsChanged(star); });
}

void GameEvents::LevelEnded(bool success, int star) {
  Each([&](Listeners& l) { if (l.levelEnded) l.levelEnded(success, star); });
}

void GameEvents::BalloonPopped(engine::Vec3 at) {
  Each([&](Listeners& l) { if (l.balloonPopped) l.balloonPopped(at); });
}

}  // namespace proQuillo
