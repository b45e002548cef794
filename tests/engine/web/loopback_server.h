#pragma once
// A cpp-httplib server on 127.0.0.1 at a free port, serving on its own thread for the
// length of a test. Routes are added before Start(). Link PkgConfig::HTTPLIB (it defines
// CPPHTTPLIB_OPENSSL_SUPPORT, which the TLS server needs).
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillo::test {

class LoopbackServer {
 public:
  LoopbackServer() : server_(std::make_unique<httplib::Server>()) { OneRequestAConnection(); }
  // A TLS server with the given certificate and key files.
  LoopbackServer(const std::string& cert, const std::string& key)
      : server_(std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str())) {
    OneRequestAConnection();
  }
  ~LoopbackServer() { Stop(); }

  httplib::Server& Routes() { return *server_; }

  void Start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Stop() {
    Release();
    if (thread_.joinable()) {
      server_->stop();
      thread_.join();
    }
  }

  // Handlers that must hang call Hold(); Release() (or Stop) lets them go.
  void Hold(std::chrono::milliseconds atMost = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    released_.wait_for(lock, atMost, [this] { return releasedFlag_; });
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      releasedFlag_ = true;
    }
    released_.notify_all();
  }

  int Port() const { return port_; }
  std::string Url(const std::string& path, const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  // A kept-alive connection would hold Stop() for the server's keep-alive time-out.
  void OneRequestAConnection() { server_->set_keep_alive_max_count(1); }

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable released_;
  bool releasedFlag_ = false;
};

// A loopback port nothing listens on: bound to find a free one, then closed again.
inline int ClosedPort() {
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

}  // namespace quillo::test
