#pragma once
// Opens a panel by its class name ("PanelStore"), for tools and screenshots that name a
// panel on the command line. A panel of level Normal takes the lobby's place, and the
// in-level panel also builds the current level, as the lobby's begin button does.
#include <string>
#include <vector>

namespace proQuillo {

// False (and nothing shown) when no panel has that name.
bool ShowPanelByName(const std::string& name);
// The names ShowPanelByName knows.
std::vector<std::string> PanelNames();

}  // namespace proQuillo
