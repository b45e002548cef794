#pragma once
// Routines: resumable functions that wait (seconds of scaled time, a condition, another
// routine, a request, the next frame) across frames. A routine is a C++ coroutine returning
// engine::Routine; a component starts it and owns it, and it ends when the component is
// destroyed. Routines resume once per frame, after the frame hooks.
//
//   engine::Routine Blink(Light* l) {
//     while (true) { l->Toggle(); co_await engine::WaitSeconds(0.5f); }
//   }
//   component->StartRoutine(Blink(light));
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;

// What a suspended routine waits for: it resumes once ready() answers true.
struct RoutineWait {
  std::function<bool()> ready;  // empty: ready at the next pass
};

struct WaitSeconds { float seconds; };       // scaled time
struct WaitRealSeconds { float seconds; };   // unscaled time
struct NextFrame {};
struct WaitUntil { std::function<bool()> condition; };
struct WaitWhile { std::function<bool()> condition; };

struct RoutineState;
using RoutineRef = std::shared_ptr<RoutineState>;

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;             // the current wait
    std::exception_ptr error;     // what escaped the body
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct Awaiter {
      promise_type* promise;
      RoutineWait wait;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) { promise->wait = std::move(wait); }
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(WaitSeconds w);
    Awaiter await_transform(WaitRealSeconds w);
    Awaiter await_transform(NextFrame) { return {this, {}}; }
    Awaiter await_transform(WaitUntil w) { return {this, {std::move(w.condition)}}; }
    Awaiter await_transform(WaitWhile w);
    Awaiter await_transform(RoutineWait w) { return {this, std::move(w)}; }
    // Waits until a routine started elsewhere has finished.
    Awaiter await_transform(const RoutineRef& other);
    // Starts a nested routine under the same owner and waits until it finishes.
    Awaiter await_transform(Routine nested);
    Component* owner = nullptr;   // set when started
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  std::coroutine_handle<promise_type> Release() { auto h = handle_; handle_ = {}; return h; }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

// A running routine, as its starter sees it.
struct RoutineState {
  std::coroutine_handle<Routine::promise_type> handle;
  Component* owner = nullptr;              // checked through ownerLife before use
  std::shared_ptr<const struct LifeToken> ownerLife;
  std::string ownerType;                   // for the log when the routine throws
  bool done = false;
  ~RoutineState();
  bool IsDone() const { return done; }
};

// All running routines of an engine. Resume() runs each routine whose wait is ready,
// in the order they were started; routines started during the pass run at once up to their
// first wait and join the next pass.
class RoutineScheduler {
 public:
  RoutineRef Start(Component* owner, Routine routine);
  void Stop(const RoutineRef& routine);
  void StopAllOf(const Component* owner);
  void Resume();
  void Clear();
  size_t Count() const { return running_.size(); }

 private:
  static void Step(RoutineState& s);  // resume once and record the outcome
  std::vector<RoutineRef> running_;
};

}  // namespace engine
