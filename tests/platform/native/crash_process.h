#pragma once
// Runs the crash child in a fresh folder and waits for it, bounded in time.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace crashtest {

// A fresh folder under the system's temporary folder, removed with its content.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

struct ChildResult {
  bool finished = false;  // false: killed after the time limit
  int status = 0;         // waitpid status
};

// quiet: the child's stderr goes nowhere (the runtime's "terminate called" lines of a long run).
inline ChildResult RunChild(const std::string& mode, const std::filesystem::path& folder, bool quiet = false,
                            std::chrono::seconds limit = std::chrono::seconds(20)) {
  pid_t pid = fork();
  if (pid == 0) {
    if (quiet) {
      int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, 2);
    }
    execl(QUILLO_CRASH_CHILD, QUILLO_CRASH_CHILD, mode.c_str(), folder.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ChildResult result;
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &result.status, WNOHANG) == pid) {
      result.finished = true;
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &result.status, 0);
  return result;
}

inline std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder, const std::string& suffix) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      files.push_back(entry.path());
  }
  return files;
}

}  // namespace crashtest
