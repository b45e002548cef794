// bench_web: downloads through the engine against the curl command-line tool, and the
// archive digest against md5sum, on the same files.
//
//   engine_s    50 files of 1 MB from a loopback server into a folder, all sent at once,
//               each written out when it completes (as the hot update does), frames back to
//               back as a headless tool runs them (sleeping on the sockets between frames)
//   engine60_s  the same with frames paced at 60 per second, as the game runs
//   curl_s      the same 50 URLs fetched into the same folder by one `curl` process
//   ratio       engine_s / curl_s (target: at most 1.2)
//   md5_ratio   FileMd5Hex of a 100 MB file / `md5sum` of it (target: at most 1.1)
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/md5.h"
#include "bench/support/random_bytes.h"
#include "engine/core/engine.h"
#include "engine/web/web.h"

namespace fs = std::filesystem;
using Seconds = std::chrono::duration<double>;

namespace {

constexpr int kFiles = 50;
constexpr size_t kFileBytes = 1 << 20;
constexpr size_t kBigBytes = size_t(100) << 20;
constexpr int kRounds = 5;

using quillo::bench::RandomBytes;

template <class F>
double Best(F run) {
  double best = 1e9;
  for (int i = 0; i < kRounds; ++i) best = std::min(best, run());
  return best;
}

int System(const std::string& command) { return std::system(command.c_str()); }

// All files sent at once through the engine's web server; seconds until the last is done.
double EngineRun(const std::vector<std::string>& urls, const fs::path& into, int frameRate) {
  engine::Engine engine;
  if (frameRate == 0) engine.SetClock(std::make_unique<engine::FixedClock>(1.0f / 60));
  engine.SetTargetFrameRate(frameRate);
  engine::WebServer& web = engine.AddServer<engine::WebServer>();
  const auto start = std::chrono::steady_clock::now();
  std::vector<engine::WebRequestRef> requests;
  for (size_t i = 0; i < urls.size(); ++i) {
    auto r = engine::WebRequest::Get(urls[i]);
    r->OnDone([file = into / ("e" + std::to_string(i) + ".bin")](engine::WebRequest& done) {
      std::ofstream(file, std::ios::binary).write(done.Body().data(), static_cast<std::streamsize>(done.Body().size()));
    });
    r->Send();
    requests.push_back(r);
  }
  auto allDone = [&] { return std::all_of(requests.begin(), requests.end(), [](auto& r) { return r->IsDone(); }); };
  while (!allDone()) {
    if (frameRate == 0) web.WaitForActivity(10);
    engine.Frame();
  }
  const double seconds = Seconds(std::chrono::steady_clock::now() - start).count();
  for (auto& r : requests) {
    if (r->IsConnectionError() || r->StatusCode() != 200 || r->Body().size() != kFileBytes) {
      std::fprintf(stderr, "bench_web: %s failed: %s\n", r->Url().c_str(), r->Error().c_str());
      std::exit(1);
    }
  }
  return seconds;
}

double CurlRun(const std::vector<std::string>& urls, const fs::path& into) {
  std::string command = "curl -s --fail";
  for (size_t i = 0; i < urls.size(); ++i) command += " -o '" + (into / ("c" + std::to_string(i) + ".bin")).string() + "' " + urls[i];
  const auto start = std::chrono::steady_clock::now();
  if (System(command) != 0) {
    std::fprintf(stderr, "bench_web: curl failed\n");
    std::exit(1);
  }
  return Seconds(std::chrono::steady_clock::now() - start).count();
}

double Timed(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return Seconds(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("quillo-bench-web-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir / "files");
  for (int i = 0; i < kFiles; ++i)
    std::ofstream(dir / "files" / ("f" + std::to_string(i) + ".bin"), std::ios::binary) << RandomBytes(kFileBytes, i);

  httplib::Server server;
  server.set_mount_point("/", (dir / "files").string());
  server.set_keep_alive_max_count(1000);
  server.set_keep_alive_timeout(1);
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  std::vector<std::string> urls;
  for (int i = 0; i < kFiles; ++i)
    urls.push_back("http://127.0.0.1:" + std::to_string(port) + "/f" + std::to_string(i) + ".bin");

  const fs::path into = dir / "downloads";
  fs::create_directories(into);
  CurlRun(urls, into);  // warm-up: page cache, server threads
  const double engineSeconds = Best([&] { return EngineRun(urls, into, 0); });
  const double engine60Seconds = Best([&] { return EngineRun(urls, into, 60); });
  const double curlSeconds = Best([&] { return CurlRun(urls, into); });
  server.stop();
  serving.join();

  const fs::path big = dir / "big.bin";
  std::ofstream(big, std::ios::binary) << RandomBytes(kBigBytes, 99);
  std::string ours;
  const double md5Seconds = Best([&] { return Timed([&] { ours = *engine::FileMd5Hex(big.string()); }); });
  const double md5sumSeconds = Best([&] { return Timed([&] { System("md5sum '" + big.string() + "' > /dev/null"); }); });
  fs::remove_all(dir);

  std::printf("files=%d\nfile_bytes=%zu\n", kFiles, kFileBytes);
  std::printf("engine_s=%.4f\nengine60_s=%.4f\ncurl_s=%.4f\nratio=%.3f\n", engineSeconds, engine60Seconds, curlSeconds,
              engineSeconds / curlSeconds);
  std::printf("md5_bytes=%zu\nmd5_s=%.4f\nmd5sum_s=%.4f\nmd5_ratio=%.3f\n", kBigBytes, md5Seconds, md5sumSeconds,
              md5Seconds / md5sumSeconds);
  return 0;
}
