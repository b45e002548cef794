#pragma once
// The desktop host's toasts: a short text over the lower part of the game that stays a
// moment and fades out. A new toast takes the place of the one showing.
#include <string>

#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui.h"

namespace AndroidInvoke::desktop {

class Toasts {
 public:
  static constexpr float kShownSeconds = 1.6f;  // fully visible
  static constexpr float kFadeSeconds = 0.5f;   // then fading out

  void Build(engine::SceneObject& canvas);
  void Show(const std::string& text);
  void Tick(float unscaledDelta);
  bool IsShowing() const;
  // The text showing; empty when none is.
  std::string Text() const;
  // 1 while fully visible, falling to 0 over the fade.
  float Opacity() const;

 private:
  void Apply();

  engine::Ref<engine::SceneObject> root_;
  engine::Ref<engine::Image> back_;
  engine::Ref<engine::Text> label_;
  float age_ = 0;
};

}  // namespace AndroidInvoke::desktop
