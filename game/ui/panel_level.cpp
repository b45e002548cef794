/*
 * Turns a canvas layer into its log name.
 */
#include "game/ui/panel_level.h"

namespace proQuillo {

std::string PanelLevelName(panelLevel level) {
  switch (level) {
    case panelLevel::Normal: return "Normal";
    case panelLevel::Window: return "Window";
    case panelLevel::Tips: return "Tips";
    case panelLevel::Back: return "Back";
  }
  // Kept outside the switch, without a default, so compilers can warn about an unhandled layer.
  return std::to_string(static_cast<int>(level));
}

}  // namespace proQuillo
