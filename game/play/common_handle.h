#pragma once
// CommonHandle: fixed placements (positions and Euler rotations) named after the game steps
// DrawWeapon, Battle and Balloon, kept for content that frames those steps.
#include "engine/math/math.h"

namespace proQuillo {

class CommonHandle {
 public:
  static inline const engine::Vec3 BattleCameraPos{10000, 8, 10};
  static inline const engine::Vec3 BattleCameraRota{15, 0, 0};
  static inline const engine::Vec3 BattleMapPos{10000, 0, 0};
  static inline const engine::Vec3 DrawWeaponCameraPos{0, -2, -20};
  static inline const engine::Vec3 DrawWeaponCameraRota{0, 0, 0};
  static inline const engine::Vec3 PlayerOriginLocalPos{-3, -1.5f, 30};
  static inline const engine::Vec3 PlayerOriginLocalRota{0, 90, 0};
  static inline const engine::Vec3 BalloonMapPos{20000, 0, 0};
  static inline const engine::Vec3 BalloonCameraPos{20000, 0, -20};
  static inline const engine::Vec3 BalloonCameraRota{0, 0, 0};
};

}  // namespace proQuillo
