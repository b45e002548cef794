/*
 * Reads the dot's index from its object name once at creation, then hands each trigger contact to
 * the matching listener together with that index.
 */
#include "game/play/path_sphere_behav.h"

#include <cstdlib>
#include <string>

#include "engine/core/scene_object.h"

namespace proQuillo {

int PathSphereBehav::ParseIndex(const std::string& name) {
  size_t open = name.find_first_of("()");
  if (open == std::string::npos) return 0;
  size_t close = name.find_first_of("()", open + 1);
  // For "Sphere (7)" open is 7 and close is 9, so one character, "7", is taken.
  std::string piece = name.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  if (piece.empty()) return 0;
  char* end = nullptr;
  long v = std::strtol(piece.c_str(), &end, 10);
  // The whole piece must be a number: "7a" gives 0, not 7.
  if (end == piece.c_str() || *end != '\0') return 0;
  return static_cast<int>(v);
}

void PathSphereBehav::OnCreate() {
  m_tran = &GetTransform();
  index = ParseIndex(GetObject().GetName());
}

void PathSphereBehav::OnDestroy() {
  // Dropping the listeners also releases whatever they captured.
  m_triggerEnterEvent = nullptr;
  m_triggerExitEvent = nullptr;
}

void PathSphereBehav::OnTriggerEnter(engine::Collider& other) {
  if (m_triggerEnterEvent) m_triggerEnterEvent(other, index);
}

void PathSphereBehav::OnTriggerExit(engine::Collider& other) {
  if (m_triggerExitEvent) m_triggerExitEvent(other, index);
}

}  // namespace proQuillo
