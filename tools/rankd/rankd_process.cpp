#include "tools/rankd/rankd_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace rankd {

namespace {

// Starts the server with stdout and stderr on one pipe; the read end is returned.
pid_t Spawn(const std::vector<std::string>& args, int& readEnd) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  std::vector<std::string> all{QUILLO_RANKD_EXE};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  readEnd = fds[0];
  return pid;
}

}  // namespace

RankdProcess::RankdProcess(std::vector<std::string> args) {
  args.insert(args.end(), {"--host", "127.0.0.1", "--port", "0"});
  int out = -1;
  pid_ = Spawn(args, out);
  if (pid_ < 0) {
    error_ = "cannot start " QUILLO_RANKD_EXE;
    if (out >= 0) ::close(out);
    return;
  }
  const std::string marker = "listening on http://127.0.0.1:";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::string text;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{out, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char buffer[512];
    const ssize_t n = ::read(out, buffer, sizeof buffer);
    if (n <= 0) break;  // it ended
    text.append(buffer, static_cast<size_t>(n));
    const size_t at = text.find(marker);
    if (at != std::string::npos && text.find(' ', at + marker.size()) != std::string::npos) {
      port_ = std::stoi(text.substr(at + marker.size()));
      break;
    }
  }
  // The pipe stays open in the child; ours closes so its later output goes nowhere we wait on.
  ::close(out);
  if (port_ == 0) {
    error_ = text.empty() ? "quillo-rankd printed nothing" : text;
    Stop();
  }
}

std::string RankdProcess::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int RankdProcess::Stop() {
  if (pid_ < 0) return -1;
  ::kill(pid_, SIGTERM);
  // A server that does not stop within its grace time is killed, so a test fails instead of
  // hanging; the status then reads as -1.
  int status = 0;
  pid_t done = 0;
  for (int waited = 0; (done = ::waitpid(pid_, &status, WNOHANG)) == 0 && waited < kStopGraceMs; waited += 10)
    ::usleep(10 * 1000);
  if (done == 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
  }
  pid_ = -1;
  port_ = 0;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RankdProcess::Run(const std::vector<std::string>& args, std::string& output) {
  int out = -1;
  const pid_t pid = Spawn(args, out);
  if (pid < 0) return -1;
  char buffer[512];
  ssize_t n = 0;
  while ((n = ::read(out, buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(n));
  ::close(out);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace rankd
