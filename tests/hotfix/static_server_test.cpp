// Any static file server serves a release: python's http.server on loopback, pointed at a
// folder laid out as quillo-bundle writes it, updates the game.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "update_fixture.h"

namespace quillo::test {
namespace {

class PythonServer {
 public:
  PythonServer(const fs::path& root, int port) : port_(port) {
    pid_ = fork();
    if (pid_ == 0) {
      const std::string p = std::to_string(port);
      freopen("/dev/null", "w", stderr);  // its request log
      freopen("/dev/null", "w", stdout);
      execlp("python3", "python3", "-m", "http.server", p.c_str(), "--bind", "127.0.0.1", "--directory",
             root.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~PythonServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  // True once it answers on its port.
  bool WaitReady() {
    for (int i = 0; i < 200; ++i) {
      httplib::Client client("127.0.0.1", port_);
      if (auto res = client.Get("/Version.txt"); res && res->status == 200) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }

 private:
  int port_;
  pid_t pid_ = -1;
};

TEST_F(UpdateFixture, APlainStaticFileServerServesTheRelease) {
  const int port = ClosedPort();
  PythonServer python(serverRoot, port);
  ASSERT_TRUE(python.WaitReady()) << "python3 -m http.server did not answer";
  ASSERT_EQ(Run("http://127.0.0.1:" + std::to_string(port)), End::MainScene);  // no "/": one is added
  EXPECT_EQ(OnDisk(), Served());
}

}  // namespace
}  // namespace quillo::test
