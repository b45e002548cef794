/*
 * Turns each co_await into a readiness test and polls those tests once a pass. await_transform
 * builds the test, suspending stores it in the coroutine's promise, and Resume continues a routine
 * only when its test passes. Start and Resume both go through Step, which logs what the body
 * throws and records the end in the done flag. Finished routines leave the list at the end of a
 * pass.
 */
#include "engine/core/routine.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// The deadline is fixed when the wait is reached, not when it is first polled: 0.5 seconds at time
// 10.0 ends at the first pass at 10.5 or later. Zero seconds still costs a pass, as the awaiter
// always suspends.
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitSeconds w) {
  double until = Time::Now() + w.seconds;
  return {this, {[until] { return Time::Now() >= until; }}};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitRealSeconds w) {
  double until = Time::UnscaledNow() + w.seconds;
  return {this, {[until] { return Time::UnscaledNow() >= until; }}};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitWhile w) {
  return {this, {[c = std::move(w.condition)] { return !c(); }}};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(const RoutineRef& other) {
  return {this, {[other] { return !other || other->done; }}};
}

// The child runs in its own right, so stopping the parent alone leaves it going. Without an owner
// the nested body never runs and the parent goes on at the next pass.
Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine nested) {
  RoutineRef child;
  if (owner) {
    child = owner->StartRoutine(std::move(nested));
  } else {
    Log::Error("Routine: a nested routine needs an owner");
  }
  return {this, {[child] { return !child || child->done; }}};
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineState::~RoutineState() {
  if (handle) handle.destroy();
}

void RoutineScheduler::Step(RoutineState& s) {
  auto& p = s.handle.promise();
  p.wait = {};
  s.handle.resume();
  if (p.error) {
    std::exception_ptr e = p.error;
    p.error = nullptr;
    try {
      std::rethrow_exception(e);
    } catch (...) {
      Log::Exception(DescribeCurrentException(), "  at " + s.ownerType + " (routine)\n" + Log::StackTrace(2));
    }
    s.done = true;
  }
  if (s.handle.done()) s.done = true;
}

RoutineRef RoutineScheduler::Start(Component* owner, Routine routine) {
  auto state = std::make_shared<RoutineState>();
  state->handle = routine.Release();
  if (!state->handle) {
    state->done = true;
    return state;
  }
  state->owner = owner;
  state->ownerLife = owner ? owner->Life() : nullptr;
  state->ownerType = owner ? DemangledTypeName(typeid(*owner)) : std::string("(no owner)");
  state->handle.promise().owner = owner;
  running_.push_back(state);
  Step(*state);  // runs at once up to its first wait
  return state;
}

// Only marks, so a routine can stop itself while it runs; the coroutine frame is freed with the
// last RoutineRef.
void RoutineScheduler::Stop(const RoutineRef& r) {
  if (r) r->done = true;
}

void RoutineScheduler::StopAllOf(const Component* owner) {
  for (auto& r : running_)
    if (r->owner == owner) r->done = true;
}

void RoutineScheduler::Resume() {
  size_t n = running_.size();
  for (size_t i = 0; i < n; ++i) {
    // A copy, because a routine started during the step can reallocate the list.
    RoutineRef r = running_[i];
    if (r->done) continue;
    // Must come before the owner is used below: the pointer dangles once its token is dead.
    if (r->ownerLife && !r->ownerLife->alive) { r->done = true; continue; }
    if (r->owner && r->owner->GetObject().IsDestroying()) continue;
    auto& wait = r->handle.promise().wait;
    bool ready = true;
    if (wait.ready) {
      try {
        ready = wait.ready();
      } catch (...) {
        Log::Exception(DescribeCurrentException(), "  at " + r->ownerType + " (routine wait)\n" + Log::StackTrace(2));
        r->done = true;
        continue;
      }
    }
    if (ready) Step(*r);
  }
  std::erase_if(running_, [](const RoutineRef& r) { return r->done; });
}

void RoutineScheduler::Clear() {
  for (auto& r : running_) r->done = true;
  running_.clear();
}

}  // namespace engine
