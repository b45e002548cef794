-- The game's main script: cheers the player on while the saw pops balloons.
--   three balloons popped within half a second of each other: "连击！" (Combo!) over the third
--   when such a run of four or more is over: "N连击！" (Combo xN!) over its last balloon
--   three stars: "完美！" (Perfect!)
-- Texts are written in Chinese and shown through the game's string table, so each one needs
-- its English entry in content/Locale/en.po. The calls are described in docs/scripting.md.
local Combo = require 'combo'

local combo = Combo.New(0.5, 3)
local lastPop = { 0, 0, 0 }

Quillo.OnBalloonPopped(function(x, y, z)
  lastPop = { x, y, z }
  if combo:Pop(Quillo.GetTime()) == 3 then Quillo.ShowTextEffect("连击！", x, y + 0.3, z) end
end)

Quillo.OnStarsChanged(function(stars)
  if stars == 3 then Quillo.ShowTextEffect("完美！", lastPop[1], lastPop[2] + 1.5, lastPop[3], 1.5) end
end)

Quillo.OnLevelEnded(function(success, stars)
  combo:Reset()
  Quillo.Log("level", Quillo.GetLevel() + 1, success and "won" or "lost", "with", stars, "stars;", Quillo.GetCoins(), "coins")
end)

function Update()
  local size = combo:Finished(Quillo.GetTime())
  if size and size >= 4 then Quillo.ShowTextEffect(Quillo.Format("{0}连击！", size), lastPop[1], lastPop[2] + 0.6, lastPop[3]) end
end
