/*
 * Brings up a private PostgreSQL cluster by running its command line tools through the shell. The
 * constructor finds the binaries, makes a folder, picks a port, then runs initdb and pg_ctl; each
 * failing step leaves its reason in why_ and returns with running_ still false. NewDatabase works
 * only once running_ is set, and the destructor undoes however much was done.
 */
#include "tools/rankd/scratch_postgres.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace rankd {

namespace {

std::string FindBin() {
  std::error_code ec;
  if (fs::is_directory("/usr/lib/postgresql", ec)) {
    std::string best;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
      // A folder counts only when it holds both tools. Of several, the greatest path in text order
      // wins, so 16/bin is taken over 15/bin.
      const fs::path bin = entry.path() / "bin";
      if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl") && bin.string() > best) best = bin.string();
    }
    if (!best.empty()) return best;
  }
  if (const char* path = std::getenv("PATH")) {
    std::string all = path;
    for (size_t start = 0; start <= all.size();) {
      size_t end = all.find(':', start);
      if (end == std::string::npos) end = all.size();
      const fs::path dir = all.substr(start, end - start);
      if (fs::exists(dir / "initdb") && fs::exists(dir / "pg_ctl")) return dir.string();
      start = end + 1;
    }
  }
  return {};
}

// Binding to port 0 makes the kernel choose a free port, which getsockname reads back. The socket
// is closed so that the server can bind the number itself.
int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof addr;
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
  ::close(fd);
  return ntohs(addr.sin_port);
}

}  // namespace

// Standard error is folded into the returned text, so a tool's own message can end up in why_. The
// status is what pclose gives, 0 for success, or -1 when the shell could not be started.
std::string ScratchPostgres::Run(const std::string& command, int& status) const {
  std::string out;
  FILE* p = ::popen((asUser_ + command + " 2>&1").c_str(), "r");
  if (!p) {
    status = -1;
    return "cannot run: " + command;
  }
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), p)) out += buffer.data();
  status = ::pclose(p);
  return out;
}

ScratchPostgres::ScratchPostgres() {
  bin_ = FindBin();
  if (bin_.empty()) {
    notInstalled_ = true;
    why_ = "PostgreSQL is not installed (no initdb and pg_ctl under /usr/lib/postgresql/*/bin or on the PATH)";
    return;
  }
  std::string pattern = (fs::temp_directory_path() / "quillo-pg-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    why_ = "cannot make a temporary folder";
    return;
  }
  folder_ = pattern;
  if (::geteuid() == 0) {
    const passwd* pg = ::getpwnam("postgres");
    if (!pg) {
      why_ = "running as root and there is no postgres user to run the server as";
      return;
    }
    // mkdtemp makes the folder accessible to its owner alone, so it has to change hands before
    // asUser_ makes the later commands run as postgres.
    if (::chown(folder_.c_str(), pg->pw_uid, pg->pw_gid) != 0) {
      why_ = "cannot give the temporary folder to the postgres user";
      return;
    }
    asUser_ = "runuser -u postgres -- ";
  }
  port_ = FreePort();
  int status = 0;
  const std::string data = folder_ + "/data";
  std::string out = Run(bin_ + "/initdb -D '" + data + "' -U quillo --auth=trust -E UTF8 --locale=C.UTF-8 --no-sync", status);
  if (status != 0) {
    why_ = "initdb failed: " + out;
    return;
  }
  // Waits up to 60 seconds until the server accepts connections, so createdb can follow at once.
  // The log file matters too: a server that kept the pipe as its output would leave Run waiting
  // for the end of it. Durability is switched off because the data is thrown away.
  out = Run(bin_ + "/pg_ctl -D '" + data + "' -l '" + folder_ + "/server.log' -w -t 60 -o \"-p " +
                std::to_string(port_) + " -k '" + folder_ + "' -h 127.0.0.1 -c fsync=off -c max_connections=200 -c shared_buffers=512MB\" start",
            status);
  if (status != 0) {
    why_ = "pg_ctl start failed: " + out;
    return;
  }
  running_ = true;
}

ScratchPostgres::~ScratchPostgres() {
  if (running_) {
    int status = 0;
    // Immediate mode skips the shutdown checkpoint, which is pointless for files about to be
    // deleted; -w holds the removal below until the server has gone.
    Run(bin_ + "/pg_ctl -D '" + folder_ + "/data' -m immediate -w stop", status);
  }
  // Also reached when start-up failed after the folder was made, so a half-built cluster is
  // removed as well.
  if (!folder_.empty()) {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
}

// A name that already exists makes createdb fail: the result is empty and why_ holds its output,
// while the server keeps running.
std::string ScratchPostgres::NewDatabase(const std::string& name) {
  if (!running_) return {};
  int status = 0;
  const std::string out =
      Run(bin_ + "/createdb -h 127.0.0.1 -p " + std::to_string(port_) + " -U quillo '" + name + "'", status);
  if (status != 0) {
    why_ = "createdb failed: " + out;
    return {};
  }
  return "postgresql://quillo@127.0.0.1:" + std::to_string(port_) + "/" + name;
}

}  // namespace rankd
