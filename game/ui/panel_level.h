#pragma once
// The canvas layers a panel can be placed on, and the names the panel manager's log lines
// print for them.
#include <string>

namespace proQuillo {

// Normal and Tips are children of the panel canvas, Back is the back canvas; Window names a
// layer the scene does not have, so nothing is ever placed there.
enum class panelLevel : int { Normal = 0, Window = 1, Tips = 2, Back = 3 };

// "Normal", "Window", "Tips", "Back"; a value outside the enumeration prints as its number.
std::string PanelLevelName(panelLevel level);

}  // namespace proQuillo
