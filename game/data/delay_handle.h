#pragma once
// DelayHandle runs callbacks after a delay, counted down once a frame from the hub's frame
// registry (FrameHooks). It keeps two queues: one in scaled game time, which stands still
// while the time scale is 0, and one in unscaled real time. Scheduling gives back a handle
// (strDelay) that can cancel the call.
//
// Each frame pass walks the scaled queue, then the unscaled one, by index up to the queue's
// current length: calls that fall due in one frame run in scheduling order; a call scheduled
// with a delay <= 0 runs in the next pass; a call scheduled from a callback joins the queue
// being walked and is counted down in the same pass. An entry without a callback never runs
// and stays, counting below zero, until cancelled.
//
// Callbacks may cancel entries or clear both queues during a pass: a cancelled call never
// runs, a call never runs twice, and the walk stops at the queue's end. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace proQuillo {

// One pending call; the caller keeps it as the handle that cancels it.
struct strDelay {
  std::string name;                // log label: a random number, 0..100 scaled, 100..200 unscaled
  float delayTime = 0;             // seconds left; may go below 0
  std::function<void()> callback;  // what to run
};

class DelayHandle {
 public:
  // Runs Init; the hub must be initialised first (its frame registry drops earlier entries).
  DelayHandle();
  // Leaves the hub's frame registry.
  ~DelayHandle();
  DelayHandle(const DelayHandle&) = delete;
  DelayHandle& operator=(const DelayHandle&) = delete;

  // Creates both queues empty and registers the frame pass with the hub.
  void Init();

  std::shared_ptr<strDelay> DelayCall(float time, std::function<void()> callback);
  std::shared_ptr<strDelay> DelayCallUnScale(float time, std::function<void()> callback);
  // Cancels a pending call; a handle that ran or was cancelled is simply not found.
  void RemoveDelay(const std::shared_ptr<strDelay>& data);
  // Drops every pending call of both queues without running it.
  void RemoveAtAll();
  // Logs "总长度:<count>延迟日志:" and each scaled entry's index, name and time left.
  void ShowDelayLog();

 private:
  using Queue = std::vector<std::shared_ptr<strDelay>>;

  // The frame pass.
  void Update();
  static void CountDown(Queue& queue, std::optional<std::vector<int>>& deleted, float deltaTime);
  static void RemoveFired(Queue& queue, std::optional<std::vector<int>>& deleted);
  void Cancel(Queue& queue, std::optional<std::vector<int>>& deleted, const std::shared_ptr<strDelay>& data);

  Queue m_list;                                     // scaled calls, in scheduling order; slots empty mid-pass
  Queue m_listUnScale;                              // unscaled calls
  std::optional<std::vector<int>> m_listDelete;     // slots of m_list emptied this pass; absent between passes
  std::optional<std::vector<int>> m_listDeleteUnScale;  // the same for m_listUnScale
  bool m_bInPass = false;                           // a frame pass is under way
};

}  // namespace proQuillo
