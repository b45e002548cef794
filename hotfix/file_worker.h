#pragma once
// A few worker threads for the update's heavy file work (digests, writes, copies, flushes),
// so the frame loop never waits for a disk. Work given with Run may run side by side with
// other such work; work given with RunAlone waits for everything given before it and
// holds back everything given after it (a staged release is opened before its files are
// written, and swapped in after them). Each result is handed back to the main thread
// through the dispatcher (tuvogame::TuvoThread::post) and runs there in a later frame.
// Results of work given before the worker was destroyed are dropped, never run against a
// dead owner.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Hotfix {

class FileWorker {
 public:
  explicit FileWorker(int threads = 3);
  ~FileWorker();
  FileWorker(const FileWorker&) = delete;
  FileWorker& operator=(const FileWorker&) = delete;

  // Runs work on the worker; then runs done (with work's result) on the main thread.
  template <class Result>
  void Run(std::function<Result()> work, std::function<void(Result)> done) {
    Push(Wrap(std::move(work), std::move(done)), false);
  }
  template <class Result>
  void RunAlone(std::function<Result()> work, std::function<void(Result)> done) {
    Push(Wrap(std::move(work), std::move(done)), true);
  }
  // Work given and not yet finished.
  size_t Pending() const;

 private:
  struct Job {
    std::function<void()> run;
    bool alone = false;
  };
  template <class Result>
  std::function<void()> Wrap(std::function<Result()> work, std::function<void(Result)> done) {
    return [work = std::move(work), done = std::move(done), alive = std::weak_ptr<bool>(alive_)]() mutable {
      auto result = std::make_shared<Result>(work());
      PostBack([result, done = std::move(done), alive] {
        if (alive.lock()) done(std::move(*result));
      });
    };
  }
  void Push(std::function<void()> job, bool alone);
  static void PostBack(std::function<void()> action);
  bool CanStartFront() const;  // with the lock held
  void Loop();

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // results check it on arrival
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  size_t running_ = 0;       // jobs being run
  bool aloneRunning_ = false;  // the running job is one given with RunAlone
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace Hotfix
