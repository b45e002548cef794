#pragma once
// A throw-away PostgreSQL server for tests and benchmarks: a new cluster in a temporary
// folder, listening on 127.0.0.1 at a free port with trust authentication, stopped and
// removed when this object goes. Debian's server binaries are looked for under
// /usr/lib/postgresql/*/bin and on the PATH. Run as root, the cluster belongs to the
// "postgres" system user (the server refuses to run as root).
#include <string>

namespace rankd {

class ScratchPostgres {
 public:
  ScratchPostgres();
  ~ScratchPostgres();
  ScratchPostgres(const ScratchPostgres&) = delete;
  ScratchPostgres& operator=(const ScratchPostgres&) = delete;

  bool Running() const { return running_; }
  // Why it is not running: the binaries are missing, or what initdb / pg_ctl said.
  const std::string& Why() const { return why_; }
  // True when the failure is only that PostgreSQL is not installed.
  bool NotInstalled() const { return notInstalled_; }

  // A new empty database; its connection URI, or empty on failure.
  std::string NewDatabase(const std::string& name);
  int Port() const { return port_; }

 private:
  std::string Run(const std::string& command, int& status) const;

  std::string bin_;     // folder of initdb, pg_ctl, createdb
  std::string folder_;  // the cluster and its socket
  std::string asUser_;  // "runuser -u postgres -- " when root
  int port_ = 0;
  bool running_ = false;
  bool notInstalled_ = false;
  std::string why_;
};

}  // namespace rankd
