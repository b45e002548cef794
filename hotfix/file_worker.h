#pragma once
// Worker threads for the update's heavy file work (digests, writes, copies, flushes), so the
// frame loop never waits for a disk. Each result is handed back to the main thread through
// the dispatcher (tuvogame::TuvoThread::post) and runs there in a later frame. Results of
// work given before the worker was destroyed are dropped, never run against a dead owner.
//
// How work is ordered:
// - Run: side by side with other such work.
// - RunAlone: waits for everything given before it and holds back everything given after
//   it (a staged release is opened before its files are written, and swapped in after them).
// - RunInOrder on a strand: the strand's jobs run in the order given, one at a time, side by
//   side with other strands and other work (the pieces of one download are written in order
//   while other downloads are written).
// - RunFlush: work that mostly waits for the disk (a file flushed to it) runs on threads of
//   its own, so a slow disk never holds up the digests and writes of the downloads still
//   arriving. It waits for a RunAlone given before it, and a RunAlone waits for it.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Hotfix {

class FileWorker {
 public:
  // Work that runs in the order it is given (see RunInOrder).
  class Strand {
   private:
    friend class FileWorker;
    std::mutex mutex;
    std::deque<std::function<void()>> jobs;
    bool scheduled = false;  // a job of the worker is running this strand's jobs
  };
  using StrandRef = std::shared_ptr<Strand>;
  static StrandRef NewStrand() { return std::make_shared<Strand>(); }

  explicit FileWorker(int threads = 3, int flushThreads = 8);
  ~FileWorker();
  FileWorker(const FileWorker&) = delete;
  FileWorker& operator=(const FileWorker&) = delete;

  // Runs work on the worker; then runs done (with work's result) on the main thread.
  template <class Result>
  void Run(std::function<Result()> work, std::function<void(Result)> done) {
    Push(Wrap(std::move(work), std::move(done)), Lane::Work, false);
  }
  template <class Result>
  void RunAlone(std::function<Result()> work, std::function<void(Result)> done) {
    Push(Wrap(std::move(work), std::move(done)), Lane::Work, true);
  }
  // Runs work after the work given on strand before it; done as with Run.
  template <class Result>
  void RunInOrder(const StrandRef& strand, std::function<Result()> work, std::function<void(Result)> done) {
    PushOnStrand(strand, Wrap(std::move(work), std::move(done)));
  }
  // The same, with nothing to hand back to the main thread.
  void RunInOrder(const StrandRef& strand, std::function<void()> work) { PushOnStrand(strand, std::move(work)); }
  // Runs work on the flush threads; done as with Run. May be given from a worker job.
  template <class Result>
  void RunFlush(std::function<Result()> work, std::function<void(Result)> done) {
    Push(Wrap(std::move(work), std::move(done)), Lane::Flush, false);
  }
  // Work given and not yet finished (a strand's jobs count while any of them is left).
  size_t Pending() const;

 private:
  enum class Lane { Work, Flush };
  struct Job {
    std::function<void()> run;
    uint64_t order = 0;  // when it was given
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
  void Push(std::function<void()> job, Lane lane, bool alone);
  void PushOnStrand(const StrandRef& strand, std::function<void()> job);
  static void PostBack(std::function<void()> action);
  // With the lock held: whether the front job of the lane may start now.
  bool CanStart(Lane lane) const;
  void Loop(Lane lane);
  void WakeAll();

  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // results check it on arrival
  mutable std::mutex mutex_;
  std::condition_variable wakeWork_, wakeFlush_;  // one thread of the lane for a new job
  std::deque<Job> work_, flushes_;
  uint64_t given_ = 0;         // jobs given so far
  size_t running_ = 0;         // work jobs being run
  size_t flushing_ = 0;        // flush jobs being run
  bool aloneRunning_ = false;  // the running work job is one given with RunAlone
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace Hotfix
