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
  // Entries stay in the order of their ids. Walking by id, not by reference, lets a
  // listener add or remove listeners while it runs: one removed is skipped, one added waits
  // for the next event. No list of ids is made, so an event allocates nothing.
  const int end = m_nNextId;
  for (int last = 0;;) {
    auto it = std::upper_bound(m_lisEntries.begin(), m_lisEntries.end(), last,
                               [](int id, const Entry& e) { return id < e.id; });
    if (it == m_lisEntries.end() || it->id >= end) return;
    last = it->id;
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
