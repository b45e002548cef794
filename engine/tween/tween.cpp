/*
 * Changes values over time on the frame loop. Each starter in Tweens reads the present value,
 * packs it with the end value into an apply closure and hands the state to Start, which lists it
 * with the server and returns a handle to the same state. AfterRoutines calls Advance, which steps
 * the listed states: elapsed time becomes a fraction, the ease bends it, apply writes the value
 * and the calls run. Ending a tween only marks it done; Advance erases marked states after its
 * pass, so a kill from inside a call does not disturb the loop.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

// Owned jointly by the server's list and the handles, so a handle can still read elapsed and done
// after the server has dropped the state.
struct TweenState {
  std::shared_ptr<const LifeToken> target;  // the tweened object: its end ends the tween
  std::shared_ptr<const LifeToken> link;    // another object the tween lives with, if any
  const Object* targetObject = nullptr;     // for KillOf
  const Object* linkObject = nullptr;
  std::function<void(float)> apply;         // writes the value at an eased fraction
  std::function<void()> onStep, onComplete;
  Ease ease = Ease::OutQuad;
  double elapsed = 0;
  float duration = 0;
  bool paused = false;
  bool done = false;  // completed or killed

  // An unset token counts as alive: a Float tween has no target, so without a link no object's end
  // stops it.
  bool TargetsAlive() const {
    return (!target || target->alive) && (!link || link->alive);
  }
};

namespace {
Ease g_defaultEase = Ease::OutQuad;

// With complete, jumps to the end value even when paused; with a dead target or link it only marks
// the state, because apply may write through a raw pointer.
void Finish(TweenState& s, bool complete) {
  if (s.done) return;
  if (complete && s.TargetsAlive()) {
    s.elapsed = s.duration;
    s.apply(1.0f);
    if (s.onStep) s.onStep();
    s.done = true;
    if (s.onComplete) s.onComplete();
    return;
  }
  s.done = true;
}

// Runs one step; true when the tween has ended.
bool Step(TweenState& s, float dt) {
  if (s.done) return true;
  // Checked before the pause, so a paused tween whose target is gone still leaves the list, and
  // before apply, which would touch the dead object.
  if (!s.TargetsAlive()) {
    s.done = true;
    return true;
  }
  if (s.paused) return false;
  s.elapsed += dt;
  // A tiny tolerance so that N frames of d/N seconds end on the Nth frame despite rounding.
  bool end = s.duration <= 0 || s.elapsed >= s.duration - 1e-5;
  // A zero duration has already set end, so the division is never by zero. At 0.25 s of 1 s, t is
  // 0.25, which OutQuad turns into 1 - 0.75 * 0.75 = 0.4375.
  float t = end ? 1.0f : static_cast<float>(s.elapsed / s.duration);
  s.apply(EaseValue(s.ease, t));
  if (s.onStep) s.onStep();
  // A Kill from apply or the step call has set done by now, and then completion is not run here.
  if (end && !s.done) {
    s.done = true;
    if (s.onComplete) s.onComplete();
  }
  return s.done;
}
}  // namespace

float EaseValue(Ease ease, float t) {
  t = Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InQuad: return t * t;
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    // Passes the end and comes back: at t = 0.5 it gives 1 - 0.338 + 0.425, about 1.088, so
    // callers must accept fractions above 1.
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    }
  }
  return t;
}

// ---- handle ----

Tween& Tween::SetEase(Ease ease) {
  if (state_) state_->ease = ease;
  return *this;
}
Tween& Tween::OnStep(std::function<void()> call) {
  if (state_) state_->onStep = std::move(call);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> call) {
  if (state_) state_->onComplete = std::move(call);
  return *this;
}
Tween& Tween::SetLink(const Object* object) {
  if (state_) {
    state_->link = object ? object->Life() : nullptr;
    state_->linkObject = object;
  }
  return *this;
}
void Tween::Pause() {
  if (state_) state_->paused = true;
}
void Tween::Play() {
  if (state_) state_->paused = false;
}
void Tween::Kill(bool complete) {
  if (state_) Finish(*state_, complete);
}
bool Tween::IsActive() const { return state_ && !state_->done && state_->TargetsAlive(); }
bool Tween::IsPlaying() const { return IsActive() && !state_->paused; }
float Tween::Elapsed() const { return state_ ? static_cast<float>(state_->elapsed) : 0.0f; }
float Tween::Duration() const { return state_ ? state_->duration : 0.0f; }

// ---- starting tweens ----

namespace {
std::shared_ptr<TweenState> NewState(const Object* target, float seconds) {
  auto s = std::make_shared<TweenState>();
  if (target) {
    s->target = target->Life();
    s->targetObject = target;
  }
  s->duration = std::max(0.0f, seconds);
  s->ease = g_defaultEase;
  return s;
}
}  // namespace

Tween Tweens::Move(Transform& target, Vec3 to, float seconds) {
  auto s = NewState(&target, seconds);
  Vec3 from = target.GetPosition();
  Transform* t = &target;
  s->apply = [t, from, to](float k) { t->SetPosition(LerpUnclamped(from, to, k)); };
  return Start(std::move(s));
}

Tween Tweens::LocalMove(Transform& target, Vec3 to, float seconds) {
  auto s = NewState(&target, seconds);
  Vec3 from = target.GetLocalPosition();
  Transform* t = &target;
  s->apply = [t, from, to](float k) { t->SetLocalPosition(LerpUnclamped(from, to, k)); };
  return Start(std::move(s));
}

Tween Tweens::LocalMoveX(Transform& target, float to, float seconds) {
  auto s = NewState(&target, seconds);
  float from = target.GetLocalPosition().x;
  Transform* t = &target;
  // Only x is written, so another tween may move y and z at the same time.
  s->apply = [t, from, to](float k) {
    Vec3 p = t->GetLocalPosition();
    p.x = from + (to - from) * k;
    t->SetLocalPosition(p);
  };
  return Start(std::move(s));
}

Tween Tweens::Rotate(Transform& target, Vec3 toEuler, float seconds) {
  auto s = NewState(&target, seconds);
  Quat from = target.GetRotation(), to = Quat::Euler(toEuler);
  Transform* t = &target;
  // Fractions of 1 and above give the exact end rotation, so OutBack does not swing past it.
  s->apply = [t, from, to](float k) { t->SetRotation(k >= 1 ? to : Slerp(from, to, k)); };
  return Start(std::move(s));
}

Tween Tweens::LocalRotate(Transform& target, Vec3 toEuler, float seconds) {
  auto s = NewState(&target, seconds);
  Quat from = target.GetLocalRotation(), to = Quat::Euler(toEuler);
  Transform* t = &target;
  s->apply = [t, from, to](float k) { t->SetLocalRotation(k >= 1 ? to : Slerp(from, to, k)); };
  return Start(std::move(s));
}

Tween Tweens::Scale(Transform& target, Vec3 to, float seconds) {
  auto s = NewState(&target, seconds);
  Vec3 from = target.GetLocalScale();
  Transform* t = &target;
  s->apply = [t, from, to](float k) { t->SetLocalScale(LerpUnclamped(from, to, k)); };
  return Start(std::move(s));
}

Tween Tweens::Float(std::function<float()> getter, std::function<void(float)> setter, float to, float seconds) {
  auto s = NewState(nullptr, seconds);
  // The getter is called only here and not kept; without one the tween starts from 0.
  float from = getter ? getter() : 0.0f;
  s->apply = [setter = std::move(setter), from, to](float k) {
    if (setter) setter(from + (to - from) * k);
  };
  return Start(std::move(s));
}

int Tweens::KillOf(const Object* object, bool complete) {
  TweenServer* server = TweenServer::Get();
  if (!server || !object) return 0;
  int n = 0;
  // Copy: a completion call may start new tweens.
  auto tweens = server->tweens_;
  for (auto& s : tweens) {
    // A state ended by an earlier completion call in this loop is skipped and not counted.
    if (s->done || (s->targetObject != object && s->linkObject != object)) continue;
    Finish(*s, complete);
    ++n;
  }
  return n;
}

Ease Tweens::DefaultEase() { return g_defaultEase; }
void Tweens::SetDefaultEase(Ease ease) { g_defaultEase = ease; }

// ---- server ----

TweenServer::TweenServer() = default;
TweenServer::~TweenServer() {
  // Handles may outlive the server; marking the states makes them read as inactive, with no
  // completion calls.
  for (auto& s : tweens_) s->done = true;
}

TweenServer* TweenServer::Get() {
  Engine* e = Engine::Current();
  return e ? e->GetServer<TweenServer>() : nullptr;
}

Tween Tweens::Start(std::shared_ptr<TweenState> state) {
  TweenServer* server = TweenServer::Get();
  if (!server) {
    Log::Error("Tweens: the engine has no TweenServer; the tween will not run");
    // Marked done so the handle reads as inactive; the value stays where it was.
    state->done = true;
    return Tween(std::move(state));
  }
  server->tweens_.push_back(state);
  return Tween(std::move(state));
}

void TweenServer::AfterRoutines(float dt) { Advance(dt); }

void TweenServer::Advance(float dt) {
  // Tweens started by a call during this pass take their first step next frame.
  size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<TweenState> s = tweens_[i];  // kept alive through its own calls
    Step(*s, dt);
  }
  std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) { return s->done; });
}

}  // namespace engine
