/*
 * The switches have no default, so a compiler that warns about unhandled enumerators can point at
 * a newly added one; until it gets a case, a fifth step prints "4".
 */
#include "game/frame/game_state.h"

namespace proQuillo {

std::string GameStateName(GameState state) {
  switch (state) {
    case GameState::Runtime: return "Runtime";
    case GameState::Stop: return "Stop";
  }
  return std::to_string(static_cast<int>(state));
}

std::string GameStepName(GameStep step) {
  switch (step) {
    case GameStep::DrawWeapon: return "DrawWeapon";
    case GameStep::Battle: return "Battle";
    case GameStep::Balloon: return "Balloon";
    case GameStep::Stop: return "Stop";
  }
  return std::to_string(static_cast<int>(step));
}

}  // namespace proQuillo
