#pragma once
// engine/tween: values that move over time on the frame loop.
//
// FEATURES
//   move (world, local, local x only), rotate (world, local; the shortest way), scale and
//   float (getter / setter) tweens over a duration, with an ease (linear, in-out sine, or the
//   default out-quadratic, which can be changed)
//   on-step and on-complete calls; pause and play; kill without completing; is-active and
//   is-playing; completion calls run in the order the tweens were started
//   a tween dies silently with its target: a tween whose target was destroyed never completes
//   TweenServer: the engine server that advances tweens with scaled frame time after routines
//
// DEPENDENCIES
//   engine/core (servers, transforms, weak handles), engine/math
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/server.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace engine {

enum class Ease { Linear, InOutSine, OutQuad, InQuad, InOutQuad, OutSine, OutCubic, OutBack };

// The eased fraction for a linear fraction t in 0..1.
float EaseValue(Ease ease, float t);

struct TweenState;

// A handle to a running tween; copies refer to the same tween. An empty handle ignores every
// call and reads as inactive.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

  Tween& SetEase(Ease ease);
  // Called after every step that changed the value, the last one included.
  Tween& OnStep(std::function<void()> call);
  // Called once when the tween reaches its end; never after Kill or the target's end.
  Tween& OnComplete(std::function<void()> call);
  // Ties the tween's life to another object as well as its target.
  Tween& SetLink(const Object* object);

  void Pause();
  void Play();
  // Ends the tween. With complete, it first jumps to its end value and completes.
  void Kill(bool complete = false);

  // Not yet completed nor killed (a paused tween is active).
  bool IsActive() const;
  // Active and not paused.
  bool IsPlaying() const;
  float Elapsed() const;
  float Duration() const;
  explicit operator bool() const { return state_ != nullptr; }

 private:
  std::shared_ptr<TweenState> state_;
};

// Starting tweens. The start value is read when the tween is made.
class Tweens {
 public:
  static Tween Move(Transform& target, Vec3 to, float seconds);
  static Tween LocalMove(Transform& target, Vec3 to, float seconds);
  static Tween LocalMoveX(Transform& target, float to, float seconds);
  // Euler degrees; turns the shortest way to the end rotation.
  static Tween Rotate(Transform& target, Vec3 toEuler, float seconds);
  static Tween LocalRotate(Transform& target, Vec3 toEuler, float seconds);
  static Tween Scale(Transform& target, Vec3 to, float seconds);
  static Tween Scale(Transform& target, float to, float seconds) { return Scale(target, Vec3(to, to, to), seconds); }
  // A float from getter() to `to`, written through setter. Link it to an object with
  // SetLink when the setter touches one.
  static Tween Float(std::function<float()> getter, std::function<void(float)> setter, float to, float seconds);

  // Kills every tween whose target or link is this object; returns how many.
  static int KillOf(const Object* object, bool complete = false);

  static Ease DefaultEase();
  static void SetDefaultEase(Ease ease);

 private:
  static Tween Start(std::shared_ptr<TweenState> state);
};

class TweenServer : public EngineServer {
 public:
  TweenServer();
  ~TweenServer() override;
  // The server of the current engine; null when none was added.
  static TweenServer* Get();

  void AfterRoutines(float dt) override;
  // Advances every tween by dt seconds (AfterRoutines with the scaled frame time).
  void Advance(float dt);
  size_t Count() const { return tweens_.size(); }

 private:
  friend class Tweens;
  std::vector<std::shared_ptr<TweenState>> tweens_;  // in start order
};

}  // namespace engine
