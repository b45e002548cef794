#pragma once
// The hub's level side, as gameplay calls it: the pointer handler's five calls (which the hub
// passes to the saw controller), the star-level report, the saw leaving the play area, and
// the map records the saw reads at set-up, and whether the game is stopped. MainManager's
// level operations implement it and install themselves; until one is installed these calls
// go nowhere and reads give defaults.
#include "engine/core/scene_object.h"
#include "engine/math/math.h"

namespace proQuillo {

class CustomsHandle;
class MapHandle;

class PlayHub {
 public:
  virtual ~PlayHub() = default;

  // The installed hub, or null. The caller keeps ownership.
  static PlayHub* Get();
  static void Install(PlayHub* hub);

  // From MousePosHandle, in the order they can come in one frame.
  virtual void GetMouseDownObj(engine::SceneObject* obj) = 0;
  virtual void GetMouseDown(engine::Vec3 pos) = 0;
  virtual void GetDragPos(engine::Vec3 pos) = 0;
  virtual void GetMouseUpPos(engine::Vec3 pos) = 0;
  virtual void GetOnLongPress() = 0;
  // From BalloonHandler on every star-level change (a StarLevel value).
  virtual void GetStarLevel(int star) = 0;
  // From the saw when it has left the view; the hub ends the level.
  virtual void OnSawToothBoundOutdary() = 0;
  // The level keeper (its CurLevel) and the map builder (the saw's rest position).
  virtual CustomsHandle* CH() = 0;
  virtual MapHandle* MP() = 0;
  // The saw scale the map builder recorded for the current map.
  virtual engine::Vec3 GetSawToothScale() = 0;
  // True while the hub's game state is Stop: the pointer handler then ignores input.
  virtual bool IsGameStopped() = 0;
};

}  // namespace proQuillo
