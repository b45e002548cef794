-- Combo: counts balloons popped close together in time.
local Combo = {}
Combo.__index = Combo

-- A counter where pops at most `window` seconds apart make one combo of at least `least`.
function Combo.New(window, least)
  return setmetatable({ window = window, least = least, count = 0, last = -math.huge }, Combo)
end

-- Counts a pop at time `now`; returns the combo's size once it is big enough, else nil.
function Combo:Pop(now)
  if now - self.last <= self.window then
    self.count = self.count + 1
  else
    self.count = 1
  end
  self.last = now
  if self.count >= self.least then return self.count end
end

-- The size of a combo that has just run out at time `now` (its window passed), once.
function Combo:Finished(now)
  if self.count >= self.least and now - self.last > self.window then
    local size = self.count
    self.count = 0
    return size
  end
end

function Combo:Reset()
  self.count = 0
  self.last = -math.huge
end

return Combo
