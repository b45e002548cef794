#include "hotfix/staged_download.h"

#include <atomic>

#include "engine/assets/md5.h"
#include "hotfix/staged_release.h"

namespace Hotfix {

namespace {
// Pieces are handed to the worker in blocks of about this size: few enough jobs, and the
// disk gets the bytes soon after they arrive.
constexpr size_t kBlockBytes = size_t(256) << 10;
}  // namespace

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

StagedDownload::StagedDownload(FileWorker& worker, std::string stagingFolder, std::string name,
                               std::optional<std::string> md5)
    : worker_(worker),
      strand_(FileWorker::NewStrand()),
      writing_(std::make_shared<Writing>(std::move(stagingFolder), std::move(name), std::move(md5))) {}

// A download dropped unfinished (its request ended uncalled) leaves its file to the last
// holder of its writing side: the file goes with it.
StagedDownload::~StagedDownload() = default;

bool StagedDownload::Append(std::string_view bytes) {
  if (writing_->failed) return false;
  gathered_.append(bytes);
  if (gathered_.size() >= kBlockBytes) HandOn();
  return true;
}

void StagedDownload::HandOn() {
  if (gathered_.empty()) return;
  worker_.RunInOrder(strand_, [writing = writing_, block = std::move(gathered_)] { writing->Write(block); });
  gathered_ = std::string();
  gathered_.reserve(kBlockBytes + (64 << 10));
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
