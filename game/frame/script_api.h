#pragma once
// The game's scripting API: the table "Quillo" in every Lua environment the script host
// makes (docs/scripting.md shows each call). Scripts read the level, the map, the stars and
// the coins (read only), hear when the stars change, a level ends and a balloon pops, show
// effects and text effects at world positions, log lines and start timers.
namespace proQuillo {

// Adds the API to the script host; once per process, before the main scene loads.
void RegisterScriptApi();

}  // namespace proQuillo
