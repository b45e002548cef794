#pragma once
// PanelHub: the hub as the panels call it, the level operations behind their buttons and the
// few readings they show. MainManager's level operations implement it and install
// themselves when the hub is initialised; until then the base instance does what the hub
// does before its Init: nothing, with no handlers and a zero saw position.
#include "engine/math/math.h"
#include "game/data/installed.h"

namespace proQuillo {

class BalloonHandler;
class CustomsHandle;

class PanelHub : public Installed<PanelHub> {
 public:
  virtual ~PanelHub() = default;

  virtual void SetLecvel() {}        // builds the current level
  virtual void RefreshCurLevel() {}  // replays the current level on the built map
  virtual void EnterNext() {}
  virtual void ClearMap() {}
  virtual void SawToothStopMove() {}
  virtual void BInPanelMain(bool) {}
  virtual engine::Vec3 GetSawToothPos() { return {}; }
  // The level keeper (its CurLevel) and the balloon group (its star level), or null.
  virtual CustomsHandle* CH() { return nullptr; }
  virtual BalloonHandler* BH() { return nullptr; }
};

}  // namespace proQuillo
