#pragma once
// A download written into a staged release as its bytes arrive. Append, on the main thread,
// only gathers the pieces and hands them on; the file worker digests and writes them in
// order (a strand of its own, side by side with the other downloads), starting each
// piece's write-back at once. Finish checks the digest against the manifest's and, when it
// matches, flushes the file and renames it into place; a file whose digest differs, or a
// download that failed (Discard), is removed and never takes its name.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hotfix/file_worker.h"

namespace Hotfix {

// The blocks the downloads of one batch hand their bytes on in, used again once written:
// fresh memory for every block would cost the main thread a page fault every few kilobytes.
class DownloadBlocks {
 public:
  static constexpr size_t kBlockBytes = size_t(256) << 10;  // about this much a block

  // Makes count blocks ready, their memory touched: for a worker thread, before the bytes
  // come.
  void Prepare(size_t count);
  // An empty block with room for kBlockBytes and a little more.
  std::string Take();
  // A block written; safe from any thread.
  void Give(std::string block);

 private:
  std::mutex mutex_;
  std::vector<std::string> spare_;
};

class StagedDownload {
 public:
  // name in stagingFolder; md5, when given, is the digest the bytes must have.
  StagedDownload(FileWorker& worker, std::shared_ptr<DownloadBlocks> blocks, std::string stagingFolder,
                 std::string name, std::optional<std::string> md5);
  ~StagedDownload();
  StagedDownload(const StagedDownload&) = delete;
  StagedDownload& operator=(const StagedDownload&) = delete;

  // The next piece of the body; false once writing has failed (the download may stop).
  bool Append(std::string_view bytes);
  // After the last piece: done("") on the main thread once the file is in place, else
  // done(why not).
  void Finish(std::function<void(std::string)> done);
  // The download failed: what was written is removed, then done() on the main thread.
  void Discard(std::function<void()> done);

 private:
  struct Writing;  // the worker's side
  void HandOn();   // the gathered bytes to the worker

  FileWorker& worker_;
  FileWorker::StrandRef strand_;
  std::shared_ptr<DownloadBlocks> blocks_;
  std::shared_ptr<Writing> writing_;
  std::string gathered_;
};

}  // namespace Hotfix
