#pragma once
// A new release of the platform folder, built beside it and swapped in whole.
//
// The staging folder is a sibling of the platform folder ("Linux/" -> "Linux.staging/").
// Files the new release keeps are hard-linked from the platform folder; new files are
// written under a temporary name and renamed into place, so a staged file is never a half
// file and never shares its bytes with the live folder it replaces (downloads are written
// piece by piece through StagedFile as they arrive). Their write-back to disk starts as
// each piece is written; Commit waits for all of it (every staged file and the folder
// flushed), then exchanges the two folders in one step (renameat2 with
// RENAME_EXCHANGE; a plain rename when the platform folder does not exist yet or the
// exchange is not supported) and removes the old release. Begin and Commit touch many
// files: callers run them off the main thread. After a kill at any moment the platform
// folder therefore holds exactly the old release or exactly the new one; a leftover staging
// folder (with any half-written temporary file) is removed by ClearStale at the next start.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace Hotfix {

// One file of a folder written piece by piece (a download as it arrives): a temporary file
// beside its name until Keep renames it into place, so the name never holds part of it.
// Each piece's write-back to disk starts as it is written. One thread at a time.
class StagedFile {
 public:
  StagedFile(std::string folder, std::string name);
  ~StagedFile();  // a file not kept is removed
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // False with a reason; the file is then dropped and takes no more pieces.
  bool Write(std::string_view bytes, std::string& error);
  // Waits until its bytes are on the disk when durable, then renames it over its name.
  bool Keep(bool durable, std::string& error);
  // Removes what was written.
  void Drop();
  int64_t Size() const { return size_; }

 private:
  bool Open(std::string& error);

  std::string folder_, name_, temp_;
  int fd_ = -1;
  int64_t size_ = 0;
  bool failed_ = false;
};

class StagedRelease {
 public:
  // The platform folder as a path ending in "/".
  explicit StagedRelease(std::string platformFolder);

  // Where the release is built; a StagedFile written there is flushed by Commit too.
  const std::string& StagingFolder() const { return staging_; }
  // Removes a staging folder left by a run that was killed.
  void ClearStale() const;
  // A fresh staging folder holding hard links to every file of the platform folder whose
  // name is not in replaced. False with a reason when it cannot be made.
  bool Begin(const std::set<std::string>& replaced, std::string& error);
  // Flushes the staged release and swaps it in; false with a reason (the platform folder is
  // then unchanged). The old release is left in the staging folder's place for RemoveOld.
  bool Commit(std::string& error);
  void RemoveOld() const;
  // Drops the staged release; the platform folder is untouched.
  void Abandon();

  // Writes bytes to the staging folder's name: a temporary file renamed over the name, its
  // write-back started (Commit waits for it). Safe to call from any thread.
  bool WriteStaged(const std::string& name, std::string_view bytes, std::string& error) const;
  // Writes bytes to folder/name: a temporary file, flushed, renamed over the name. Safe to
  // call from any thread. False with a reason.
  static bool WriteFileAtomically(const std::string& folder, const std::string& name, std::string_view bytes,
                                  std::string& error);
  // Copies a local file the same way: a hard link when both are on one file system (the
  // source is never written in place, by us or by the build tool), else a kernel copy.
  static bool CopyFileAtomically(const std::string& source, const std::string& folder, const std::string& name,
                                 std::string& error);

 private:
  std::string platform_;  // "<data>/Linux/"
  std::string staging_;   // "<data>/Linux.staging/"
};

}  // namespace Hotfix
