-- Placeholder until the game's scripting API is in place.
function Update() end
