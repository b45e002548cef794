#pragma once
// GameEvents: moments of play that code outside the gameplay listens to (the Lua scripting
// API does): the star level changed, a level ended on its result panel, a balloon popped.
// The rooms where they happen tell it; listeners are called at once, in the order they were
// added, and a listener removed during a call is not called afterwards. Main thread only.
#include <functional>
#include <vector>

#include "engine/math/math.h"

namespace proQuillo {

class GameEvents {
 public:
  struct Listeners {
    std::function<void(int star)> starsChanged;            // -1 (none yet) .. 3
    std::function<void(bool success, int star)> levelEnded;
    std::function<void(engine::Vec3 at)> balloonPopped;    // world position of the pop
  };

  static GameEvents& Instance();

  // Returns the id that removes them again; empty functions are skipped.
  int Add(Listeners listeners);
  void Remove(int id);

  void StarsChanged(int star);
  void LevelEnded(bool success, int star);
  void BalloonPopped(engine::Vec3 at);

 private:
  template <class F>
  void Each(F call);

  struct Entry {
    int id;
    Listeners listeners;
  };
  std::vector<Entry> m_lisEntries;  // in the order they were added
  int m_nNextId = 1;
};

}  // namespace proQuillo
