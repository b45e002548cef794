#include "hotfix/staged_download.h"

#include <atomic>

#include "engine/assets/md5.h"
#include "hotfix/staged_release.h"

namespace Hotfix {

namespace {
// Pieces are handed to the worker in blocks of about DownloadBlocks::kBlockBytes: few
// enough jobs, and the disk gets the bytes soon after they arrive. A piece arrives whole
// into a block, so a block holds a little more.
constexpr size_t kBlockRoom = DownloadBlocks::kBlockBytes + (size_t(256) << 10);
constexpr size_t kSpareBlocks = 48;
}  // namespace

void DownloadBlocks::Prepare(size_t count) {
  for (size_t i = 0; i < count; ++i) {
    std::string block(kBlockRoom, '\0');  // written once, so its pages exist
    Give(std::move(block));
  }
}

std::string DownloadBlocks::Take() {
  {
    std::lock_guard lock(mutex_);
    if (!spare_.empty()) {
      std::string block = std::move(spare_.back());
      spare_.pop_back();
      return block;
    }
  }
  std::string block;
  block.reserve(kBlockRoom);
  return block;
}

void DownloadBlocks::Give(std::string block) {
  block.clear();
  std::lock_guard lock(mutex_);
  if (spare_.size() < kSpareBlocks && block.capacity() >= kBlockRoom) spare_.push_back(std::move(block));
}

struct StagedDownload::Writing {
  Writing(std::string folder, std::string name, std::optional<std::string> md5)
      : file(std::move(folder), std::move(name)), md5(std::move(md5)) {}

  StagedFile file;
  engine::Md5Stream digest;
  std::optional<std::string> md5;
  std::string error;               // the first write that failed
  std::atomic<bool> failed{false}; // read by Append on the main thread

  // The bytes go to the file first, so the disk has them while the digest is taken.
  void Write(const std::string& block) {
    if (failed) return;
    if (!file.Write(block, error)) failed = true;
    else if (md5) digest.Update(block);
  }

  // After the last piece: the digest checked, the file flushed and renamed into place.
  std::string Keep() {
    if (failed) return error;
    if (file.Size() == 0) {
      file.Drop();
      return "no bytes arrived";
    }
    if (md5) {
      std::string actual = digest.FinishHex();
      if (actual != *md5) {
        file.Drop();
        return "MD5 " + actual + " is not the manifest's " + *md5;
      }
    }
    std::string why;
    return file.Keep(true, why) ? std::string() : why;
  }
};

StagedDownload::StagedDownload(FileWorker& worker, std::shared_ptr<DownloadBlocks> blocks, std::string stagingFolder,
                               std::string name, std::optional<std::string> md5)
    : worker_(worker),
      strand_(FileWorker::NewStrand()),
      blocks_(std::move(blocks)),
      writing_(std::make_shared<Writing>(std::move(stagingFolder), std::move(name), std::move(md5))) {}

// A download dropped unfinished (its request ended uncalled) leaves its file to the last
// holder of its writing side: the file goes with it.
StagedDownload::~StagedDownload() = default;

bool StagedDownload::Append(std::string_view bytes) {
  if (writing_->failed) return false;
  if (gathered_.capacity() < DownloadBlocks::kBlockBytes) gathered_ = blocks_->Take();
  gathered_.append(bytes);
  if (gathered_.size() >= DownloadBlocks::kBlockBytes) HandOn();
  return true;
}

void StagedDownload::HandOn() {
  if (gathered_.empty()) return;
  worker_.RunInOrder(strand_, [writing = writing_, blocks = blocks_, block = std::move(gathered_)]() mutable {
    writing->Write(block);
    blocks->Give(std::move(block));
  });
  gathered_ = std::string();
}

void StagedDownload::Finish(std::function<void(std::string)> done) {
  HandOn();
  // After the pieces still being written; the flush then waits on a thread of its own, so
  // the downloads still arriving are not held up by it.
  worker_.RunInOrder(strand_, [&worker = worker_, writing = writing_, done = std::move(done)] {
    worker.RunFlush<std::string>([writing] { return writing->Keep(); }, done);
  });
}

void StagedDownload::Discard(std::function<void()> done) {
  gathered_.clear();
  worker_.RunInOrder<bool>(
      strand_,
      [writing = writing_] {
        writing->file.Drop();
        return true;
      },
      [done = std::move(done)](bool) { done(); });
}

}  // namespace Hotfix
