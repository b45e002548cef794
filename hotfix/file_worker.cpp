#include "hotfix/file_worker.h"

#include <algorithm>

#include "platform/native/tuvo_thread.h"

namespace Hotfix {

FileWorker::FileWorker(int threads, int flushThreads) {
  tuvogame::TuvoThread::init();
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(Lane::Work); });
  for (int i = 0; i < flushThreads; ++i) threads_.emplace_back([this] { Loop(Lane::Flush); });
}

FileWorker::~FileWorker() {
  alive_.reset();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  WakeAll();
  for (std::thread& t : threads_) t.join();
}

size_t FileWorker::Pending() const {
  std::lock_guard lock(mutex_);
  return work_.size() + running_ + flushes_.size() + flushing_;
}

void FileWorker::Push(std::function<void()> job, Lane lane, bool alone) {
  {
    std::lock_guard lock(mutex_);
    (lane == Lane::Work ? work_ : flushes_).push_back({std::move(job), given_++, alone});
  }
  // One thread is enough for one job; waking them all would have them fight for the lock
  // the main thread takes to hand on the next piece.
  (lane == Lane::Work ? wakeWork_ : wakeFlush_).notify_one();
}

void FileWorker::WakeAll() {
  wakeWork_.notify_all();
  wakeFlush_.notify_all();
}

void FileWorker::PushOnStrand(const StrandRef& strand, std::function<void()> job) {
  {
    std::lock_guard lock(strand->mutex);
    strand->jobs.push_back(std::move(job));
    if (strand->scheduled) return;  // the running pass takes it up
    strand->scheduled = true;
  }
  // One pass runs the strand's jobs until none is left; a job given meanwhile joins it.
  Push(
      [strand] {
        while (true) {
          std::function<void()> next;
          {
            std::lock_guard lock(strand->mutex);
            if (strand->jobs.empty()) {
              strand->scheduled = false;
              return;
            }
            next = std::move(strand->jobs.front());
            strand->jobs.pop_front();
          }
          next();
        }
      },
      Lane::Work, false);
}

void FileWorker::PostBack(std::function<void()> action) { tuvogame::TuvoThread::post(std::move(action)); }

bool FileWorker::CanStart(Lane lane) const {
  if (aloneRunning_) return false;
  if (lane == Lane::Flush) {
    // Not past a RunAlone given before it and still waiting.
    auto alone = std::find_if(work_.begin(), work_.end(), [](const Job& j) { return j.alone; });
    return !flushes_.empty() && (alone == work_.end() || alone->order > flushes_.front().order);
  }
  if (work_.empty()) return false;
  if (!work_.front().alone) return true;
  // Alone: nothing running, and no flush given before it left.
  return running_ == 0 && flushing_ == 0 && (flushes_.empty() || flushes_.front().order > work_.front().order);
}

void FileWorker::Loop(Lane lane) {
  std::deque<Job>& queue = lane == Lane::Work ? work_ : flushes_;
  size_t& running = lane == Lane::Work ? running_ : flushing_;
  std::condition_variable& wake = lane == Lane::Work ? wakeWork_ : wakeFlush_;
  // Flush threads stay while work may still give them a flush.
  auto finished = [&] { return stopping_ && queue.empty() && (lane == Lane::Work || (work_.empty() && running_ == 0)); };
  std::unique_lock lock(mutex_);
  while (true) {
    wake.wait(lock, [&] { return CanStart(lane) || finished(); });
    if (!CanStart(lane)) return;  // stopping, and nothing left to finish
    Job job = std::move(queue.front());
    queue.pop_front();
    ++running;
    if (job.alone) aloneRunning_ = true;
    lock.unlock();
    job.run();
    lock.lock();
    --running;
    if (job.alone) aloneRunning_ = false;
    // An alone job that waited for this one may start now, or the jobs held back by the
    // alone job that ended; else a job left in the lane goes to a sleeping thread.
    const bool aloneWaits = !work_.empty() && work_.front().alone;
    if (job.alone || aloneWaits || stopping_) WakeAll();
    else if (!queue.empty()) wake.notify_one();
  }
}

}  // namespace Hotfix
