#pragma once
// The game state (running or stopped) and the game step, as the hub keeps them, with the
// names that the hub's log lines print.
#include <string>

namespace proQuillo {

enum class GameState : int { Runtime = 0, Stop = 1 };

enum class GameStep : int { DrawWeapon = 0, Battle = 1, Balloon = 2, Stop = 3 };

// "Runtime", "Stop"; a value outside the enumeration prints as its number.
std::string GameStateName(GameState state);
std::string GameStepName(GameStep step);

}  // namespace proQuillo
