#pragma once
// A packaged release, a content server release and the update driver between them: real
// archives built by the bundle builder, a real loopback server (or any static file server
// pointed at the server folder), a real data folder, and the update host on a scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

#include "engine/assets/md5.h"
#include "engine/core/app_paths.h"
#include "engine/web/web.h"
#include "harness.h"
#include "hotfix/hot_fix_manager.h"
#include "hotfix/hot_fix_mono.h"
#include "loopback_server.h"
#include "platform/native/tuvo_thread.h"
#include "tools/bundle/bundle_builder.h"

namespace quillo::test {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Archives by name, each a main template whose "tag" says which release it came from.
using ReleaseContent = std::map<std::string, std::string>;

// Builds a release (platform folder and both manifests) into out from the content.
inline std::vector<Hotfix::HotfixResData> BuildRelease(const fs::path& work, const fs::path& out, int version,
                                                      const ReleaseContent& content) {
  const fs::path source = work / ("src-" + std::to_string(version) + "-" + out.filename().string());
  fs::remove_all(source);
  for (const auto& [name, tag] : content)
    WriteFile(source / name / (name + ".json"), R"({"name": ")" + name + R"(", "tag": ")" + tag + R"("})");
  bundle::BuildOptions options;
  options.source = source.string();
  options.out = out.string();
  options.version = version;
  bundle::BuildResult result = bundle::Build(options);
  EXPECT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors.front());
  return result.archives;
}

// What a folder of the Linux layout holds: the version and every archive's digest.
struct FolderRelease {
  int version = 0;
  std::map<std::string, std::string> md5;  // archive file name -> digest of its bytes on disk
};

inline FolderRelease ReadPlatformFolder(const fs::path& folder) {
  FolderRelease r;
  if (auto v = Hotfix::ReadVersionManifest(engine::json::StripBom(ReadFile(folder / "Version.txt")))) r.version = v->Version;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.path().extension() == ".assetbundle") r.md5[e.path().filename().string()] = engine::Md5Hex(ReadFile(e.path()));
  return r;
}

// The same for a release as its manifests describe it.
inline FolderRelease DescribedRelease(int version, const std::vector<Hotfix::HotfixResData>& entries) {
  FolderRelease r{version, {}};
  for (const auto& e : entries) r.md5[e.Name + ".assetbundle"] = e.Md5;
  return r;
}

inline bool operator==(const FolderRelease& a, const FolderRelease& b) { return a.version == b.version && a.md5 == b.md5; }
inline std::ostream& operator<<(std::ostream& o, const FolderRelease& r) {
  o << "version " << r.version << ":";
  for (const auto& [n, m] : r.md5) o << " " << n << "=" << m.substr(0, 6);
  return o;
}

// Faults the loopback content server injects, by request path.
enum class Fault { None, NotFound, Truncated, Corrupted, Stalled };

class ContentServer {
 public:
  explicit ContentServer(fs::path root) : root_(std::move(root)) {
    server_.Routes().Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
    server_.Start();
  }
  void Inject(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[path] = fault;
  }
  void ClearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
  }
  std::string BaseUrl() const { return server_.Url("/"); }
  int Requests(const std::string& path) {
    std::lock_guard lock(mutex_);
    return hits_[path];
  }

 private:
  void Serve(const httplib::Request& req, httplib::Response& res) {
    Fault fault;
    {
      std::lock_guard lock(mutex_);
      fault = faults_.count(req.path) ? faults_[req.path] : Fault::None;
      ++hits_[req.path];
    }
    const fs::path file = root_ / req.path.substr(1);
    if (fault == Fault::NotFound || !fs::is_regular_file(file)) {
      res.status = 404;
      res.set_content("<html><body><h1>404 Not Found</h1></body></html>", "text/html");
      return;
    }
    auto bytes = std::make_shared<std::string>(ReadFile(file));
    if (fault == Fault::Stalled) server_.Hold(std::chrono::seconds(5));
    if (fault == Fault::Corrupted) (*bytes)[bytes->size() / 2] ^= 0x5a;
    if (fault == Fault::Truncated) {
      res.set_content_provider(bytes->size(), "application/octet-stream",
                               [bytes](size_t, size_t, httplib::DataSink& sink) {
                                 sink.write(bytes->data(), bytes->size() / 2);
                                 return false;  // the connection closes with half the body sent
                               });
      return;
    }
    res.set_content(*bytes, "application/octet-stream");
  }

  fs::path root_;
  LoopbackServer server_;
  std::mutex mutex_;
  std::map<std::string, Fault> faults_;
  std::map<std::string, int> hits_;
};

// The packaged release (version 1: A, B), the server release (version 2: A changed, B the
// same, C new), a data folder, and frames that run the update host's flow.
class UpdateFixture : public ::testing::Test {
 protected:
  UpdateFixture() {
    Hotfix::HotFixManager::Release();
    content = h.DataDir() / "content";
    data = h.DataDir() / "data";
    serverRoot = h.DataDir() / "server";
    WriteFile(content / "Scenes" / "MainScene.json", R"({"objects": [{"name": "MainMarker"}]})");
    WriteFile(content / "Scenes" / "Update.json", R"({"objects": []})");
    packaged = BuildRelease(h.DataDir(), content / "StreamingAssets", 1, {{"A", "a1"}, {"B", "b1"}});
    served = BuildRelease(h.DataDir(), serverRoot, 2, {{"A", "a2"}, {"B", "b1"}, {"C", "c2"}});
    h.UseContent(content);
    auto& paths = engine::AppPaths::Get();
    paths.SetContentRoot(content.string());
    paths.SetDataFolder(data.string());
    paths.SetPlatform(engine::Platform::Linux);
    savedWeb = engine::WebServer::Settings();
    engine::WebSettings quick = savedWeb;
    quick.stallSeconds = 1;
    quick.connectSeconds = 2;
    engine::WebServer::SetSettings(quick);
    h.Engine().AddServer<engine::WebServer>();
  }
  ~UpdateFixture() override {
    engine::WebServer::SetSettings(savedWeb);
    engine::AppPaths::Get().SetDataFolder("");
  }

  enum class Answer { Download, Skip };
  enum class End { MainScene, Offer, Stopped };

  // One start of the update scene: a fresh driver, the start button, the player's answer
  // at the offer. Ends when the main scene is open, or when the flow has stopped.
  End Run(const std::string& serverUrl, Answer answer = Answer::Download) {
    Hotfix::HotFixManager::Release();
    Hotfix::HotFixManager::SetDefaultServerUrl(serverUrl);
    h.Engine().LoadSceneNow("Update");
    h.ClearLogs();
    mono = h.Scene().CreateObject("HotFix")->AddComponent<Hotfix::HotFixMono>();
    h.Frames(1);
    mono->HotFixStart();
    auto ended = [&] { return MainSceneOpen() || Offered() || Stopped(); };
    if (!h.FramesUntil(ended)) return End::Stopped;
    if (Offered() && !MainSceneOpen()) {
      if (answer == Answer::Download) mono->HotFixDowmload();
      else mono->StartGame();
      if (!h.FramesUntil([&] { return MainSceneOpen() || Stopped(); })) return End::Offer;
    }
    // A dropped release is cleared on the worker after the scene has opened.
    EXPECT_TRUE(h.FramesUntil([&] { return Hotfix::HotFixManager::Instance().FileWorkPending() == 0; }));
    return MainSceneOpen() ? End::MainScene : End::Stopped;
  }

  bool MainSceneOpen() { return h.Scene().Find("MainMarker") != nullptr; }
  bool Offered() { return h.Logged("计算完毕：需要下载的总大小为:"); }
  // Nothing in flight: no fetch or wait, no file work, no result waiting for the main thread.
  bool Stopped() {
    return h.Engine().Routines().Count() == 0 && Hotfix::HotFixManager::Instance().FileWorkPending() == 0 &&
           tuvogame::TuvoThread::MainThreadDispatcher::Pending() == 0;
  }

  fs::path PlatformFolder() const { return data / "Linux"; }
  FolderRelease OnDisk() const { return ReadPlatformFolder(PlatformFolder()); }
  FolderRelease Packaged() const { return DescribedRelease(1, packaged); }
  FolderRelease Served() const { return DescribedRelease(2, served); }

  Harness h;
  fs::path content, data, serverRoot;
  std::vector<Hotfix::HotfixResData> packaged, served;
  engine::WebSettings savedWeb;
  Hotfix::HotFixMono* mono = nullptr;
};

}  // namespace quillo::test
