#pragma once
namespace proQuillo {

// Where the saw is in its throw.
enum class SawToothState : int { Init = 0, BeDrawing = 1, Moving = 2, Stop = 3 };

}  // namespace proQuillo
