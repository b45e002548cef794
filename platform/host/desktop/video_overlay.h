#pragma once
// The desktop host's rewarded video: a screen over the game with a countdown and a close
// button. Watched to the end it answers "success"; closed early it answers "closed".
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui.h"

namespace AndroidInvoke::desktop {

class VideoOverlay {
 public:
  void Build(engine::SceneObject& canvas);
  bool IsShowing() const { return static_cast<bool>(answer_); }
  // Shows a video of the given length; false (and nothing shown) while one is showing.
  bool Start(float seconds, std::function<void(const std::string&)> answer);
  // Counts down in real time, so a game paused at time scale 0 still sees its video end.
  void Tick(float unscaledDelta);
  // The close button.
  void Close();

 private:
  void Finish(const std::string& answer);
  void ShowRemaining();

  engine::Ref<engine::SceneObject> root_;
  engine::Ref<engine::Text> countdown_;
  float remaining_ = 0;
  std::function<void(const std::string&)> answer_;  // set while a video shows
};

}  // namespace AndroidInvoke::desktop
