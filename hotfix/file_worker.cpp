#include "hotfix/file_worker.h"

#include "platform/native/tuvo_thread.h"

namespace Hotfix {

FileWorker::FileWorker(int threads) {
  tuvogame::TuvoThread::init();
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
}

FileWorker::~FileWorker() {
  alive_.reset();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

size_t FileWorker::Pending() const {
  std::lock_guard lock(mutex_);
  return jobs_.size() + running_;
}

void FileWorker::Push(std::function<void()> job, bool alone) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(job), alone});
  }
  wake_.notify_all();
}

void FileWorker::PostBack(std::function<void()> action) { tuvogame::TuvoThread::post(std::move(action)); }

bool FileWorker::CanStartFront() const {
  if (jobs_.empty() || aloneRunning_) return false;
  return !jobs_.front().alone || running_ == 0;
}

void FileWorker::Loop() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return CanStartFront() || (stopping_ && jobs_.empty()); });
    if (!CanStartFront()) return;  // stopping, and nothing left to finish
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    ++running_;
    aloneRunning_ = job.alone;
    lock.unlock();
    job.run();
    lock.lock();
    --running_;
    aloneRunning_ = false;
    wake_.notify_all();
  }
}

}  // namespace Hotfix
