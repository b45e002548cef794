#pragma once
// The panel side of the level flow, as the hub and the entry component drive it: the loading
// panel at start-up, the guidance overlays of the first levels, the result panels when the
// saw leaves the view, and the in-level panel's relays. One place that knows the panel
// classes, so the game frame needs only these calls.
namespace proQuillo {

// Installs the panel manager's side of the gameplay seam (star relay, guidance tips) and
// the back key.
void InstallPanelServices();
// Start-up step 11: the loading panel at level Normal.
void ShowLoadingPanel();
// The guidance overlay (PanelGuidance) at level Tips, for the first three levels.
void ShowGuidance();
// Both guidance overlays closed.
void HideGuidances();
// PanelGuidance closed when it is open (the first drag).
void HideGuidanceIfOpen();
// The result panels at level Normal.
void ShowSuccessPanel();
void ShowFaildPanel();
// UIManager's relays to the in-level panel.
void RelayStarLevel(int level);
void RefreshPaneMain();

}  // namespace proQuillo
