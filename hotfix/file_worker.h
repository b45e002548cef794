#pragma once
// One worker thread for the update's heavy file work (digests, writes, copies, flushes), so
// the frame loop never waits for a disk. Work runs on the worker in the order it was
// given; each result is handed back to the main thread through the dispatcher
// (tuvogame::TuvoThread::post) and runs there in a later frame. Results of work given
// before the worker was destroyed are dropped, never run against a dead owner.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace Hotfix {

class FileWorker {
 public:
  FileWorker();
  ~FileWorker();
  FileWorker(const FileWorker&) = delete;
  FileWorker& operator=(const FileWorker&) = delete;

  // Runs work on the worker; then runs done (with work's result) on the main thread.
  template <class Result>
  void Run(std::function<Result()> work, std::function<void(Result)> done) {
    Push([work = std::move(work), done = std::move(done), alive = std::weak_ptr<bool>(alive_)]() mutable {
      auto result = std::make_shared<Result>(work());
      PostBack([result, done = std::move(done), alive] {
        if (alive.lock()) done(std::move(*result));
      });
    });
  }
  // Work given and not yet finished.
  size_t Pending() const;

 private:
  void Push(std::function<void()> job);
  static void PostBack(std::function<void()> action);
  void Loop();

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // results check it on arrival
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  size_t running_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace Hotfix
