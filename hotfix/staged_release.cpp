/*
 * Builds a release beside the live folder and puts it in place by renaming. StagedRelease::Begin
 * links the files that stay into the staging folder, StagedFile or WriteStaged adds the new ones,
 * and Commit flushes the result and swaps it in. RemoveOld must follow a successful Commit, since
 * until then the staging path holds the new release. StagedFile and WriteThrough share one
 * pattern: write to a dot-prefixed temporary name in the target folder, then rename it over the
 * final name.
 */
#include "hotfix/staged_release.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace Hotfix {

namespace {
namespace fs = std::filesystem;

std::string WithoutSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Reads errno, so call it before another system call can overwrite the value.
std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// A temporary name no other writer of this process uses at the same time.
std::string TemporaryName(const std::string& name) {
  static std::atomic<unsigned> counter{0};
  // The first call for "a" gives ".a.part0", the next ".a.part1". The leading dot also makes Begin
  // pass over such files.
  return "." + name + ".part" + std::to_string(counter++);
}

bool SyncFile(const std::string& file) {
  // A fresh read-only descriptor is enough: the flush covers the file's data whichever descriptor
  // wrote it.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fdatasync(fd) == 0;
  ::close(fd);
  return ok;
}

// Flushes the files from a few threads at once: the file system then commits their
// metadata together instead of once a file.
bool SyncFiles(const std::vector<std::string>& files) {
  constexpr size_t kThreads = 8;
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  auto flush = [&] {
    // Each thread claims the next index atomically, so no file is flushed twice; an index past the
    // end stops that thread.
    for (size_t i = next++; i < files.size(); i = next++)
      if (!SyncFile(files[i])) ok = false;
  };
  std::vector<std::thread> threads;
  // The caller is one of the workers, hence the start at 1: 20 files get 7 extra threads, 3 files
  // get 2, and one or none get no extra thread.
  for (size_t t = 1; t < std::min(kThreads, files.size()); ++t) threads.emplace_back(flush);
  flush();
  for (std::thread& t : threads) t.join();
  return ok;
}

// Flushing a file does not by itself make its directory entry durable; flushing the folder covers
// the links and renames made in it.
bool SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// renameat2 with RENAME_EXCHANGE; -1 with errno when it cannot be done.
int ExchangeFolders(const std::string& a, const std::string& b) {
#ifdef RENAME_EXCHANGE
  return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
#else
  // Commit takes ENOSYS as the sign to fall back to two renames.
  errno = ENOSYS;
  return -1;
#endif
}

bool WriteAll(int fd, std::string_view bytes) {
  // One write may take only part of the bytes: if 60 of 100 are accepted, the view shrinks to the
  // remaining 40 and the loop goes on.
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool CopyContent(int from, int to) {
  while (true) {
    // With null offsets the call advances both descriptors' own positions, so each round continues
    // where the last stopped, and 0 means the source is at its end.
    ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, size_t(1) << 30, 0);
    if (n == 0) return true;
    if (n > 0) continue;
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return false;
    char buffer[1 << 16];  // a file system without in-kernel copies
    // Starts at the positions the kernel copy reached, so bytes already copied are not written
    // again.
    while (true) {
      ssize_t r = ::read(from, buffer, sizeof buffer);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) return false;
      if (r == 0) return true;
      if (!WriteAll(to, std::string_view(buffer, static_cast<size_t>(r)))) return false;
    }
  }
}

// Writes through fill into a temporary file in folder, flushes it and renames it over name.
template <class Fill>
bool WriteThrough(const std::string& folder, const std::string& name, Fill fill, std::string& error) {
  const std::string dir = WithoutSlash(folder) + "/";
  const std::string temp = dir + TemporaryName(name);
  // O_EXCL makes the open fail rather than write into a file that already has this name.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = Errno("cannot create " + temp);
    return false;
  }
  bool ok = fill(fd) && ::fdatasync(fd) == 0;
  // The reason is taken before close, which could change errno.
  if (!ok) error = Errno("cannot write " + temp);
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), (dir + name).c_str()) != 0) {
    error = Errno("cannot rename " + temp);
    ok = false;
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}
}  // namespace

// temp_ is built from the members folder_ and name_, not the moved-from parameters, so those two
// must stay declared before it.
StagedFile::StagedFile(std::string folder, std::string name)
    : folder_(WithoutSlash(std::move(folder)) + "/"), name_(std::move(name)), temp_(folder_ + TemporaryName(name_)) {}

StagedFile::~StagedFile() { Drop(); }

bool StagedFile::Open(std::string& error) {
  fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd_ >= 0) return true;
  error = Errno("cannot create " + temp_);
  return false;
}

bool StagedFile::Write(std::string_view bytes, std::string& error) {
  if (failed_) {
    error = temp_ + " failed before";
    return false;
  }
  // size_ still counts only the earlier pieces, so it is this piece's offset: after a first piece
  // of 1000 bytes, the second starts at 1000. The call only starts write-back; durability comes
  // from the flush in Keep or Commit.
  if ((fd_ < 0 && !Open(error)) || !WriteAll(fd_, bytes) ||
      ::sync_file_range(fd_, size_, static_cast<off_t>(bytes.size()), SYNC_FILE_RANGE_WRITE) != 0) {
    // Keeps the more exact message when Open has already set one.
    if (error.empty()) error = Errno("cannot write " + temp_);
    Drop();
    failed_ = true;
    return false;
  }
  size_ += static_cast<int64_t>(bytes.size());
  return true;
}

bool StagedFile::Keep(bool durable, std::string& error) {
  // If no piece was ever written, the file is created here, so keeping it yields an empty file.
  if (failed_ || (fd_ < 0 && !Open(error))) {
    if (error.empty()) error = temp_ + " failed before";
    return false;
  }
  bool ok = !durable || ::fdatasync(fd_) == 0;
  if (!ok) error = Errno("cannot flush " + temp_);
  if (::close(fd_) != 0 && ok) {
    error = Errno("cannot write " + temp_);
    ok = false;
  }
  fd_ = -1;
  if (ok && ::rename(temp_.c_str(), (folder_ + name_).c_str()) != 0) {
    error = Errno("cannot rename " + temp_);
    ok = false;
  }
  if (!ok) ::unlink(temp_.c_str());
  failed_ = !ok;
  // With the name cleared, the destructor's Drop has nothing to unlink. The object is used up: a
  // later Open would have no path.
  temp_.clear();  // kept, or gone
  return ok;
}

void StagedFile::Drop() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

// The slash has to go first: "data/Linux/" becomes "data/Linux" and so "data/Linux.staging", a
// sibling rather than a folder inside the live one.
StagedRelease::StagedRelease(std::string platformFolder)
    : platform_(WithoutSlash(std::move(platformFolder))), staging_(platform_ + ".staging") {}

void StagedRelease::ClearStale() const {
  std::error_code ec;
  if (fs::exists(staging_, ec)) {
    engine::Log::Info("清除上次未完成的更新:" + staging_);
    fs::remove_all(staging_, ec);
  }
}

bool StagedRelease::Begin(const std::set<std::string>& replaced, std::string& error) {
  // link fails on an existing name, so the staging folder has to start empty.
  ClearStale();
  std::error_code ec;
  fs::create_directories(staging_, ec);
  if (ec) {
    error = "cannot create " + staging_ + ": " + ec.message();
    return false;
  }
  if (fs::is_directory(platform_, ec)) {
    for (const auto& entry : fs::directory_iterator(platform_, ec)) {
      const std::string name = entry.path().filename().string();
      // Subfolders and dot names, which include temporary files, are not carried over; replaced
      // names are left for the caller to write.
      if (!entry.is_regular_file() || replaced.contains(name) || name.starts_with('.')) continue;
      // A failed link, for instance across file systems, falls back to a copy.
      if (::link(entry.path().c_str(), (staging_ + "/" + name).c_str()) != 0 &&
          !CopyFileAtomically(entry.path().string(), staging_, name, error)) {
        Abandon();
        return false;
      }
    }
  }
  return true;
}

bool StagedRelease::Commit(std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(staging_, ec)) {
    error = "nothing staged in " + staging_;
    return false;
  }
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(staging_, ec))
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  // Contents first, then the folder's entries, and both before the swap; otherwise a power cut
  // could leave the live name on a release whose data never reached the disk.
  if (ec || !SyncFiles(files) || !SyncFolder(staging_)) {
    error = Errno("cannot flush " + staging_);
    Abandon();
    return false;
  }
  // An exchange needs both folders to exist, so a first release is simply renamed.
  if (!fs::exists(platform_, ec)) {
    if (::rename(staging_.c_str(), platform_.c_str()) != 0) {
      error = Errno("cannot move " + staging_);
      Abandon();
      return false;
    }
  } else if (ExchangeFolders(staging_, platform_) != 0) {
    if (errno != EINVAL && errno != ENOSYS) {
      error = Errno("cannot exchange " + staging_ + " and " + platform_);
      Abandon();
      return false;
    }
    // No exchange on this file system: two renames, with a short moment between them in
    // which the platform folder is missing (a missing manifest reads as version 0).
    const std::string old = platform_ + ".old";
    // A rename cannot replace a folder that still has files in it, so an earlier ".old" is cleared
    // first.
    fs::remove_all(old, ec);
    // The second rename runs only once the live folder has moved aside; if it then fails, the old
    // folder is renamed back.
    if (::rename(platform_.c_str(), old.c_str()) != 0 || ::rename(staging_.c_str(), platform_.c_str()) != 0) {
      error = Errno("cannot move " + staging_);
      ::rename(old.c_str(), platform_.c_str());
      Abandon();
      return false;
    }
    // Here the old release sits under ".old", where RemoveOld does not look.
    fs::remove_all(old, ec);
  }
  // The exchange itself needs no flush: before it and after it the platform folder is a
  // whole release.
  return true;
}

void StagedRelease::RemoveOld() const {
  std::error_code ec;
  fs::remove_all(staging_, ec);  // the old release, after an exchange
}

void StagedRelease::Abandon() {
  std::error_code ec;
  fs::remove_all(staging_, ec);
}

bool StagedRelease::WriteStaged(const std::string& name, std::string_view bytes, std::string& error) const {
  StagedFile file(staging_, name);
  // Not durable on its own: Commit flushes each staged file later, several at a time.
  return file.Write(bytes, error) && file.Keep(false, error);
}

bool StagedRelease::WriteFileAtomically(const std::string& folder, const std::string& name, std::string_view bytes,
                                        std::string& error) {
  return WriteThrough(folder, name, [&](int fd) { return WriteAll(fd, bytes); }, error);
}

bool StagedRelease::CopyFileAtomically(const std::string& source, const std::string& folder, const std::string& name,
                                       std::string& error) {
  const std::string target = WithoutSlash(folder) + "/" + name;
  const std::string temp = WithoutSlash(folder) + "/" + TemporaryName(name);
  // link cannot replace an existing name, so the link is made under a temporary name and renamed
  // over the target. If either step fails, the bytes are copied instead.
  if (::link(source.c_str(), temp.c_str()) == 0) {
    if (::rename(temp.c_str(), target.c_str()) == 0) return true;
    ::unlink(temp.c_str());
  }
  int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) {
    error = Errno("cannot read " + source);
    return false;
  }
  bool ok = WriteThrough(folder, name, [&](int fd) { return CopyContent(from, fd); }, error);
  ::close(from);
  return ok;
}

}  // namespace Hotfix
