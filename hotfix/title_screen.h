#pragma once
// The title screen in front of the update screens: the camera's field of view closes from
// 90 to 60 degrees while a backdrop of objects flies at the camera; the enter button
// (PanelLoadHandle::BeginEnter) sends the backdrop away, fades the music out over 8 s and
// shows Obj. With a camera set the camera then flies to (0, 0, -80) and "MainScene" opens;
// in the update scene no camera is set, Obj is the update canvas, and the update flow
// leads on to "MainScene".
#include <functional>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace Hotfix {

// Spins its object by a random step of up to 1.5 degrees about each axis every frame.
class RoteMySelfMono : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> list;  // never filled
  float rota_x = 0, rota_y = 0, rota_z = 0;           // degrees a frame

 protected:
  void OnCreate() override;
  void OnFrame() override;
};

// Moves its direct children 5 units a frame towards the camera and, until the flight
// begins, puts each one back far away once it has passed z -3000.
class LoadAnimMono : public engine::Component {
 public:
  bool Reset = true;                                  // recycle the children; false once the flight begins
  std::vector<engine::Ref<engine::Transform>> list;   // the direct children

 protected:
  void OnCreate() override;
  void OnFrame() override;
};

class PanelLoadHandle : public engine::Component {
 public:
  engine::Ref<engine::Transform> camera;     // flown by BeginEnter; none: no flight, no scene change
  engine::Ref<LoadAnimMono> mono;            // the backdrop
  engine::Ref<engine::SceneObject> Obj;      // shown when the flight begins
  engine::Ref<engine::Camera> cam;           // its field of view closes at creation
  engine::Ref<engine::AudioSource> AS;       // faded out by BeginEnter
  engine::Ref<engine::Button> btnEnter;      // the enter button

  // A float from statr to end over time seconds, linear; action gets every value.
  engine::Tween NumChange(float statr, float end, float time, std::function<void(float)> action,
                          std::function<void()> complete = {});
  void BeginEnter();
  // Shows the enter button and hides this screen (for a scene animation to call).
  void CameraBegin();

 protected:
  void OnCreate() override;

 private:
  float value_ = 0;  // the last value NumChange stored
};

}  // namespace Hotfix
