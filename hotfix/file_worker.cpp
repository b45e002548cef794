#include "hotfix/file_worker.h"

#include "platform/native/tuvo_thread.h"

namespace Hotfix {

FileWorker::FileWorker() {
  tuvogame::TuvoThread::init();
  thread_ = std::thread([this] { Loop(); });
}

FileWorker::~FileWorker() {
  alive_.reset();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

size_t FileWorker::Pending() const {
  std::lock_guard lock(mutex_);
  return jobs_.size() + running_;
}

void FileWorker::Push(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void FileWorker::PostBack(std::function<void()> action) { tuvogame::TuvoThread::post(std::move(action)); }

void FileWorker::Loop() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left to finish
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    ++running_;
    lock.unlock();
    job();
    lock.lock();
    --running_;
  }
}

}  // namespace Hotfix
