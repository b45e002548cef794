#pragma once
// The phone's back button (Escape on the desktop): it closes the top screen that offers a way
// back, as that screen's own close or return button does: the settings, the rankings, the
// store, then the level (back to the lobby). The lobby offers none.
namespace proQuillo {

// Listens on the hub's frame ticks (again after each hub Init; registering twice is harmless).
void RegisterBackKey();
// What one press of back does now; false when no open screen offers a way back.
bool PressBack();

}  // namespace proQuillo
