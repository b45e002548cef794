#pragma once
// The library's blocking (Sync) functions run on a thread of their own; their int result
// reaches the caller's callback on the main thread through the dispatcher.
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "platform/native/tuvo_thread.h"

namespace tuvogame {

// Calls work() on a new thread and posts callback(result) to the main thread. The callback
// must not be null. The function is looked up by the caller before, so a missing one fails
// the calling operation, not the worker.
inline void RunOnWorker(std::function<int()> work, std::function<void(int)> callback) {
  std::thread([work = std::move(work), callback = std::move(callback)]() mutable {
    int result = work();
    TuvoThread::post([callback = std::move(callback), result] { callback(result); });
  }).detach();
}

}  // namespace tuvogame
