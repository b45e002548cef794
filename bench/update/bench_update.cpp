// bench_update: the update's two heavy steps against the command-line tools doing the same
// work, in one run, through the real driver and its host component.
//
//   copy_s        step 3: the packaged release of 50 archives of 1 MB staged into the data
//                 folder and swapped in (from the copy's first log line to the next step's)
//   cp_s          `cp` of the same 50 files into an empty folder
//   copy_ratio    copy_s / cp_s (target: at most 1.2)
//   download_s    step 6 and 7: the 50 changed archives (1 MB each) from a loopback server,
//                 each written as it arrives, checked against its digest and flushed, then
//                 both manifests (fetched alongside) written and the swap (from the press of
//                 the download button to the main scene's load)
//   curl_s        one `curl` process fetching the same 50 URLs into a folder
//   download_ratio  download_s / curl_s (target: at most 1.2)
//   max_frame_ms  the longest frame while the download ran (target: under 16.7): digests,
//                 writes and flushes run on the worker, not in the frame, which only hands
//                 the arriving bytes on
//   download_frames, slow_frames  frames of all rounds' downloads, and those over 16.7 ms
//
// Frames run back to back, as a headless tool runs them (sleeping on the sockets between
// frames, or for a millisecond while only the worker has work). The best of several rounds is taken for each figure.
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/app_paths.h"
#include "bench/support/random_bytes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/web/web.h"
#include "hotfix/hot_fix_manager.h"
#include "hotfix/hot_fix_mono.h"
#include "tools/bundle/bundle_builder.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

namespace {

constexpr int kArchives = 50;
constexpr size_t kArchiveBytes = 1 << 20;
constexpr int kRounds = 5;

using quillo::bench::RandomBytes;

void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A release of kArchives archives whose one entry is a blob of random bytes.
void BuildRelease(const fs::path& work, const fs::path& out, int version) {
  const fs::path source = work / ("src" + std::to_string(version));
  for (int i = 0; i < kArchives; ++i) {
    const std::string name = "Archive" + std::to_string(i);
    Write(source / name / (name + ".json"), R"({"name": ")" + name + R"("})");
    Write(source / name / "blob.bytes", RandomBytes(kArchiveBytes - 400, version * 1000 + i));
  }
  quillo::bundle::BuildOptions options;
  options.source = source.string();
  options.out = out.string();
  options.version = version;
  if (!quillo::bundle::Build(options).ok) {
    std::fprintf(stderr, "bench_update: cannot build release %d\n", version);
    std::exit(1);
  }
}

int System(const std::string& command) { return std::system(command.c_str()); }

double Timed(const std::function<void()>& run) {
  const auto start = Clock::now();
  run();
  return Seconds(Clock::now() - start).count();
}

struct Figures {
  double copy = 0;      // seconds of step 3
  double download = 0;  // seconds of steps 6 and 7
  double maxFrameMs = 0;
  int frames = 0;      // frames while the download ran
  int slowFrames = 0;  // of them, longer than 16.7 ms
};

// One start of the update on an empty data folder: step 3 copies the packaged release,
// the player presses download, steps 6 and 7 fetch the server's.
Figures UpdateOnce(const fs::path& content, const fs::path& data, const std::string& serverUrl) {
  fs::remove_all(data);
  engine::AppPaths::Get().SetContentRoot(content.string());
  engine::AppPaths::Get().SetDataFolder(data.string());
  Hotfix::HotFixManager::Release();
  Hotfix::HotFixManager::SetDefaultServerUrl(serverUrl);

  engine::Engine eng;
  eng.SetClock(std::make_unique<engine::FixedClock>(1.0f / 60));
  eng.SetTargetFrameRate(0);
  engine::WebServer& web = eng.AddServer<engine::WebServer>();
  Clock::time_point copyBegin, copyEnd, offered, done;
  const int subscription = engine::Log::Subscribe([&](const std::string& m, const std::string&, engine::LogLevel) {
    const auto now = Clock::now();
    if (m.starts_with("第三步、拷贝到:")) copyBegin = now;
    if (m.starts_with("第四步,结果为")) copyEnd = now;
    if (m.starts_with("计算完毕")) offered = now;
    if (m.starts_with("热更新完成")) done = now;
  });
  auto* mono = eng.GetScene().CreateObject("HotFix")->AddComponent<Hotfix::HotFixMono>();
  eng.Frame();
  mono->HotFixStart();
  std::vector<double> frames;
  auto runUntil = [&](Clock::time_point& mark, double* maxFrame) {
    const auto limit = Clock::now() + std::chrono::seconds(60);
    while (mark == Clock::time_point{} && Clock::now() < limit) {
      // Sleep on the sockets; with none in flight (the worker has the files), a short nap.
      if (web.InFlight() > 0) web.WaitForActivity(10);
      else std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const double ms = Timed([&] { eng.Frame(); }) * 1000;
      if (maxFrame) {
        *maxFrame = std::max(*maxFrame, ms);
        frames.push_back(ms);
      }
    }
    if (mark == Clock::time_point{}) {
      std::fprintf(stderr, "bench_update: the update did not get on\n");
      std::exit(1);
    }
  };
  Figures f;
  runUntil(offered, nullptr);
  const auto pressed = Clock::now();
  mono->HotFixDowmload();
  runUntil(done, &f.maxFrameMs);
  engine::Log::Unsubscribe(subscription);
  f.frames = static_cast<int>(frames.size());
  f.slowFrames = static_cast<int>(std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 16.7; }));
  f.copy = Seconds(copyEnd - copyBegin).count();
  f.download = Seconds(done - pressed).count();
  if (Hotfix::HotFixManager::Instance().Progress().failed > 0) {
    std::fprintf(stderr, "bench_update: downloads failed\n");
    std::exit(1);
  }
  return f;
}

}  // namespace

int main() {
  engine::Log::SetStderrLevel(engine::LogLevel::Warning);
  const fs::path dir = fs::temp_directory_path() / ("quillo-bench-update-" + std::to_string(std::random_device{}()));
  const fs::path content = dir / "content";
  Write(content / "Scenes" / "MainScene.json", R"({"objects": []})");
  BuildRelease(dir, content / "StreamingAssets", 1);
  BuildRelease(dir, dir / "server", 2);
  System("sync");  // the packaged release is installed content, long on the disk

  httplib::Server server;
  server.set_mount_point("/", (dir / "server").string());
  server.set_keep_alive_max_count(1000);
  server.set_keep_alive_timeout(1);
  server.set_tcp_nodelay(true);  // as web servers and CDNs answer: no 40 ms wait on small files
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
  std::vector<std::string> urls;
  for (int i = 0; i < kArchives; ++i) urls.push_back(base + "Linux/Archive" + std::to_string(i) + ".assetbundle");

  const fs::path data = dir / "data";
  Figures best{1e9, 1e9, 0, 0, 0};
  double cp = 1e9, curl = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    Figures f = UpdateOnce(content, data, base);
    best.copy = std::min(best.copy, f.copy);
    best.download = std::min(best.download, f.download);
    best.maxFrameMs = std::max(best.maxFrameMs, f.maxFrameMs);
    best.frames += f.frames;
    best.slowFrames += f.slowFrames;

    const fs::path copied = dir / "cp";
    fs::remove_all(copied);
    fs::create_directories(copied);
    cp = std::min(cp, Timed([&] {
      System("cp '" + (content / "StreamingAssets" / "Linux").string() + "'/*.assetbundle '" + copied.string() + "'");
    }));
    const fs::path fetched = dir / "curl";
    fs::remove_all(fetched);
    fs::create_directories(fetched);
    std::string command = "curl -s --fail";
    for (int i = 0; i < kArchives; ++i) command += " -o '" + (fetched / (std::to_string(i) + ".bin")).string() + "' " + urls[i];
    curl = std::min(curl, Timed([&] {
      if (System(command) != 0) {
        std::fprintf(stderr, "bench_update: curl failed\n");
        std::exit(1);
      }
    }));
  }
  server.stop();
  serving.join();
  fs::remove_all(dir);

  std::printf("archives=%d\narchive_bytes=%zu\n", kArchives, kArchiveBytes);
  std::printf("copy_s=%.4f\ncp_s=%.4f\ncopy_ratio=%.3f\n", best.copy, cp, best.copy / cp);
  std::printf("download_s=%.4f\ncurl_s=%.4f\ndownload_ratio=%.3f\n", best.download, curl, best.download / curl);
  std::printf("max_frame_ms=%.2f\ndownload_frames=%d\nslow_frames=%d\n", best.maxFrameMs, best.frames, best.slowFrames);
  return 0;
}
