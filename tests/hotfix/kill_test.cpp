// The update killed at random moments: the real game runs the update from a content
// folder (half the kills) or a loopback web server (the other half, where archives are
// written as their bytes arrive), is killed with SIGKILL somewhere between its start and its
// end, and is started again. After every kill the platform folder holds exactly the old
// release or exactly the new one, file for file (the manifests' digests); never a mix,
// never a half file.
//
// QUILLO_KILLS sets the number of kills (20 by default; the stress run takes 200).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string_view>
#include <thread>

#include "update_fixture.h"

namespace quillo::test {
namespace {

using Clock = std::chrono::steady_clock;

// Archives large enough that a run spends real time writing them.
ReleaseContent Blobs(const std::string& tag) {
  ReleaseContent c;
  for (const char* name : {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot"}) c[name] = tag;
  return c;
}

void AddBlobs(const fs::path& source, const std::string& tag, std::mt19937& random) {
  for (const auto& folder : fs::directory_iterator(source)) {
    std::string blob(300 * 1024, '\0');
    for (char& b : blob) b = static_cast<char>(random());
    WriteFile(folder.path() / "blob.bytes", tag + blob);
  }
}

class UpdateKill : public ::testing::Test {
 protected:
  void SetUp() override {
    root = h.DataDir();
    std::mt19937 random(18);
    // Old release packaged with the game, new release on the content server: every
    // archive changes.
    for (auto [dir, version, tag] : {std::tuple{"StreamingAssets", 1, "old"}, std::tuple{"ContentServer", 2, "new"}}) {
      const fs::path source = root / (std::string("src-") + dir);
      for (const auto& [name, t] : Blobs(tag)) WriteFile(source / name / (name + ".json"), R"({"name": ")" + name + R"("})");
      AddBlobs(source, tag, random);
      bundle::BuildOptions options;
      options.source = source.string();
      options.out = (root / "content" / dir).string();
      options.version = version;
      bundle::BuildResult built = bundle::Build(options);
      ASSERT_TRUE(built.ok);
      (version == 1 ? oldRelease : newRelease) = DescribedRelease(version, built.archives);
    }
    fs::copy(fs::path(QUILLO_CONTENT_DIR), root / "content", fs::copy_options::recursive | fs::copy_options::skip_existing);
    data = root / "data";
  }

  // Starts the game on the test content and the content server; returns its process id.
  // Everything the child needs is made before the fork: the web server's threads may hold
  // locks the child would wait on.
  pid_t Start(const std::string& server) {
    std::vector<std::string> args = {QUILLO_EXE, "--headless", "--frames", "120", "--update", "download",
                                     "--content-server", server, "--data-dir", data.string()};
    std::vector<std::string> env = {"QUILLO_CONTENT_DIR=" + (root / "content").string()};
    for (char** e = environ; *e; ++e)
      if (!std::string_view(*e).starts_with("QUILLO_CONTENT_DIR=")) env.push_back(*e);
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execve(QUILLO_EXE, argv.data(), envp.data());
      _exit(127);
    }
    return pid;
  }
  // Runs the game to its end; the wall time it took.
  double RunToEnd(const std::string& server) {
    auto begin = Clock::now();
    int status = 0;
    waitpid(Start(server), &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return std::chrono::duration<double>(Clock::now() - begin).count();
  }

  Harness h;
  fs::path root, data;
  FolderRelease oldRelease, newRelease;
};

TEST_F(UpdateKill, AfterAnyKillThePlatformFolderHoldsTheOldOrTheNewRelease) {
  const char* env = std::getenv("QUILLO_KILLS");
  const int kills = env ? std::atoi(env) : 20;
  ContentServer web(root / "content" / "ContentServer");
  const std::string servers[] = {"file://" + (root / "content" / "ContentServer").string() + "/", web.BaseUrl()};
  for (const std::string& server : servers) {
    SCOPED_TRACE(server);
    // How long a whole first start takes (the quickest of three): the kills fall anywhere
    // inside it.
    double whole = 1e9;
    for (int i = 0; i < 3; ++i) {
      whole = std::min(whole, RunToEnd(server));
      ASSERT_EQ(ReadPlatformFolder(data / "Linux"), newRelease);
      fs::remove_all(data);
    }

    std::mt19937 random(kills);
    std::uniform_real_distribution<double> moment(0, whole);
    int sawOld = 0, sawNew = 0, sawNone = 0;
    for (int i = 0; i < kills / 2; ++i) {
      pid_t pid = Start(server);
      std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);

      const fs::path folder = data / "Linux";
      if (!fs::exists(folder)) {
        ++sawNone;  // killed before the first release was swapped in: there is none yet
      } else {
        FolderRelease onDisk = ReadPlatformFolder(folder);
        ASSERT_TRUE(onDisk == oldRelease || onDisk == newRelease) << "kill " << i << ": " << onDisk;
        // No half file beside the release either.
        for (const auto& e : fs::directory_iterator(folder)) {
          EXPECT_FALSE(e.path().filename().string().starts_with(".")) << e.path();
        }
        (onDisk == newRelease ? sawNew : sawOld)++;
        if (onDisk == newRelease) fs::remove_all(data);  // start over from a fresh install
      }
    }
    std::printf("server=%s kills=%d old=%d new=%d none=%d whole_run_s=%.3f\n", server.starts_with("file") ? "file" : "http",
                kills / 2, sawOld, sawNew, sawNone, whole);
    // A restart after the last kill completes the update and leaves no staging folder.
    RunToEnd(server);
    EXPECT_EQ(ReadPlatformFolder(data / "Linux"), newRelease);
    EXPECT_FALSE(fs::exists(data / "Linux.staging"));
    fs::remove_all(data);
  }
}

}  // namespace
}  // namespace quillo::test
