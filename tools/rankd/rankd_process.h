#pragma once
// A quillo-rankd process on 127.0.0.1 at a free port, for tests and benchmarks: started
// with the given flags, ready once it has printed its listening line, stopped (SIGTERM)
// when this object goes.
#include <sys/types.h>

#include <string>
#include <vector>

namespace rankd {

class RankdProcess {
 public:
  explicit RankdProcess(std::vector<std::string> args);
  ~RankdProcess() { Stop(); }
  RankdProcess(const RankdProcess&) = delete;
  RankdProcess& operator=(const RankdProcess&) = delete;

  bool Running() const { return port_ > 0; }
  // Why it is not running (its output), when it is not.
  const std::string& Error() const { return error_; }
  int Port() const { return port_; }
  std::string Url(const std::string& path = "") const;
  // SIGTERM and wait; the exit status (-1 when it was not running, or did not stop within
  // kStopGraceMs and was killed).
  int Stop();
  static constexpr int kStopGraceMs = 10000;

  // Runs quillo-rankd to its end (for one-shot commands); the exit status and its output.
  static int Run(const std::vector<std::string>& args, std::string& output);

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string error_;
};

}  // namespace rankd
