// The update flow from the start button to the main scene against a real loopback content
// server, with the server's faults injected: what the data folder holds afterwards, and
// that the next start behaves.
#include <random>

#include "update_fixture.h"

namespace quillo::test {
namespace {

// Runs the update flow against a loopback content server whose answers can be spoiled per path,
// then compares the platform folder with the packaged or the served release. Tests pair the way
// Run ended with log lines, request counts and files on disk. An injected fault stays until
// ClearFaults, and the data folder carries over between runs unless a test removes it. The server
// is built on serverRoot, which the base class has to set up first.
class UpdateFlow : public UpdateFixture {
 protected:
  UpdateFlow() : server(serverRoot) {}
  ContentServer server;
};

TEST_F(UpdateFlow, FirstStartCopiesThePackagedReleaseThenDownloadsOnlyWhatChanged) {
  ASSERT_EQ(Run(server.BaseUrl()), End::MainScene);
  EXPECT_TRUE(h.Logged("****************************拷贝****************************"));
  // A changed and C new; B is the same on both sides and is not fetched.
  const auto& list = Hotfix::HotFixManager::Instance().listHotFixResInfo;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].Name, "A");
  EXPECT_EQ(list[1].Name, "C");
  EXPECT_EQ(Hotfix::HotFixManager::Instance().intHotFixSize, list[0].Size + list[1].Size);
  EXPECT_EQ(server.Requests("/Linux/B.assetbundle"), 0);
  EXPECT_EQ(OnDisk(), Served());
  EXPECT_EQ(ReadFile(PlatformFolder() / "ResInfoJson.txt"), ReadFile(serverRoot / "ResInfoJson.txt"));
  EXPECT_FALSE(fs::exists(data / "Linux.staging"));

  // The next start finds the content current and asks for nothing more.
  ASSERT_EQ(Run(server.BaseUrl()), End::MainScene);
  EXPECT_TRUE(h.Logged("****************************不拷贝****************************"));
  EXPECT_TRUE(h.Logged("*************已是最新资源*************"));
  // Request counts add up over both runs, so a second start that read the manifest again would
  // show 3 here.
  EXPECT_EQ(server.Requests("/ResInfoJson.txt"), 2);  // the first run's step 5 and step 7
}

TEST_F(UpdateFlow, AFailedDownloadChangesNothingAndTheNextStartRetries) {
  struct Case {
    const char* name;
    Fault fault;
  };
  for (const Case& c : {Case{"404 page with a body", Fault::NotFound}, Case{"truncated body", Fault::Truncated},
                        Case{"wrong MD5", Fault::Corrupted}, Case{"stalled server", Fault::Stalled}}) {
    SCOPED_TRACE(c.name);
    // Each case has to begin as a first start. The retry at the end of the previous case leaves
    // the served release behind, and with nothing left to download the next fault would not be
    // met.
    fs::remove_all(data);
    server.ClearFaults();
    server.Inject("/Linux/C.assetbundle", c.fault);
    ASSERT_EQ(Run(server.BaseUrl()), End::MainScene);
    EXPECT_TRUE(h.Logged("六、下载服务资源 资源:C加载错误"));
    EXPECT_TRUE(h.Logged("六、服务器下载完成，错误：1"));
    // A arrived but is not swapped in alone; no server manifest was written.
    EXPECT_EQ(OnDisk(), Packaged());
    // Keeping the packaged manifest is what makes the retry work: the next start compares against
    // it, so A and C both still count as changed.
    EXPECT_EQ(ReadFile(PlatformFolder() / "ResInfoJson.txt"), ReadFile(content / "StreamingAssets" / "ResInfoJson.txt"));
    EXPECT_FALSE(h.Logged("**************下载服务器双表**************"));

    server.ClearFaults();
    ASSERT_EQ(Run(server.BaseUrl()), End::MainScene);
    EXPECT_EQ(OnDisk(), Served());
  }
}

TEST_F(UpdateFlow, HostileArchiveNamesAreRefusedAndCountedAsErrors) {
  std::vector<Hotfix::HotfixResData> hostile = served;
  for (const char* name : {"../escaped", "/tmp/absolute", "sub/dir", "back\\slash", ""})
    hostile.push_back({name, "00000000000000000000000000000000", 10});
  WriteFile(serverRoot / "ResInfoJson.txt", Hotfix::WriteResManifest(hostile, true));
  // From the Linux folder, ../escaped resolves to this path on the server, so a request that
  // slipped through would find a real file and be counted below.
  WriteFile(serverRoot / "escaped.assetbundle", "not to be fetched");

  ASSERT_EQ(Run(server.BaseUrl()), End::MainScene);
  EXPECT_EQ(h.Count(engine::LogLevel::Error, "资源名不安全:"), 5);
  EXPECT_TRUE(h.Logged("六、服务器下载完成，错误：5"));
  // The genuine A and C are held back too, since a refused entry leaves the whole update
  // unapplied.
  EXPECT_EQ(OnDisk(), Packaged());
  EXPECT_FALSE(fs::exists(data / "escaped.assetbundle"));
  EXPECT_EQ(server.Requests("/escaped.assetbundle"), 0);
}

TEST_F(UpdateFlow, TheGameStartsWhenTheServerCannotHelp) {
  struct Case {
    const char* name;
    // Called only when its case runs. Were the 404 injected while the array is built, the
    // ClearFaults after the first case would wipe it before the second case used it.
    std::function<std::string()> url;
    const char* line;
  };
  const Case cases[] = {
      {"nothing listens", [] { return "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"; }, "获取网络 版本表 有问题"},
      {"a 404 page for the version manifest reaches the reader as text and fails there",
       [&] {
         server.Inject("/Version.txt", Fault::NotFound);
         return server.BaseUrl();
       },
       "四、读取服务器“版本表”错误"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data);
    ASSERT_EQ(Run(c.url()), End::MainScene);
    EXPECT_TRUE(h.Logged(c.line));
    EXPECT_EQ(OnDisk(), Packaged());
    server.ClearFaults();
  }
}

TEST_F(UpdateFlow, StartWithoutUpdatingSkipsTheDownload) {
  ASSERT_EQ(Run(server.BaseUrl(), Answer::Skip), End::MainScene);
  EXPECT_TRUE(h.Logged("*************主动跳过更新*************"));
  EXPECT_EQ(OnDisk(), Packaged());
  EXPECT_EQ(server.Requests("/Linux/A.assetbundle"), 0);
}

// A failing version manifest still lets the game start, but this one ends the flow. The fault is
// injected once and stays in force, so one Run makes three requests, logs three read errors and
// then a single final error.
TEST_F(UpdateFlow, TheServerManifestFailingThreeTimesInOneProcessStopsTheFlow) {
  server.Inject("/ResInfoJson.txt", Fault::NotFound);
  EXPECT_EQ(Run(server.BaseUrl()), End::Stopped);
  EXPECT_EQ(server.Requests("/ResInfoJson.txt"), 3);
  EXPECT_EQ(h.Count(engine::LogLevel::Log, "五、服务器读取“资源表”错误"), 3);
  EXPECT_EQ(h.Count(engine::LogLevel::Error, "五、无法读取服务器资源表"), 1);
  EXPECT_FALSE(MainSceneOpen());
}

TEST_F(UpdateFlow, PackagedManifestsWithoutTheMarkOrWithARepeatedNameStop) {
  const fs::path version = content / "StreamingAssets" / "Version.txt";
  // The JSON text stays the same and only the byte order mark goes, so the stop can be put down to
  // the missing mark.
  WriteFile(version, std::string(engine::json::StripBom(ReadFile(version))));
  EXPECT_EQ(Run(server.BaseUrl()), End::Stopped);
  EXPECT_EQ(h.Count(engine::LogLevel::Error, "二、本地Streaming读取“版本表”错误"), 1);

  // Rebuilds the packaged release to bring back a marked Version.txt; otherwise the second half
  // would stop at the version manifest and never get to the repeated name.
  BuildRelease(h.DataDir(), content / "StreamingAssets", 1, {{"A", "a1"}, {"B", "b1"}});
  std::vector<Hotfix::HotfixResData> twice = packaged;
  twice.push_back(packaged.front());
  WriteFile(content / "StreamingAssets" / "ResInfoJson.txt", Hotfix::WriteResManifest(twice, true));
  EXPECT_EQ(Run(server.BaseUrl()), End::Stopped);
  EXPECT_TRUE(h.Logged("已有资料列表,出现重名资料:A"));
  EXPECT_FALSE(fs::exists(PlatformFolder() / "A.assetbundle"));
}

TEST_F(UpdateFlow, AStaleStagingFolderIsClearedAndAnUnreadableLocalManifestIsRepaired) {
  ASSERT_EQ(Run(server.BaseUrl(), Answer::Skip), End::MainScene);
  WriteFile(data / "Linux.staging" / "A.assetbundle", "half an archive from a killed run");
  // The byte order mark is kept so that the text after it is what fails to parse. The last hex
  // escape ends at the n, which is no hex digit.
  WriteFile(PlatformFolder() / "ResInfoJson.txt", "\xEF\xBB\xBFnot json");

  ASSERT_EQ(Run(server.BaseUrl()), End::MainScene);
  EXPECT_TRUE(h.Logged("五、Persistent读取“资源表”错误"));
  EXPECT_EQ(OnDisk(), Served());
  EXPECT_FALSE(fs::exists(data / "Linux.staging"));
}

// An archive of many pieces is written as it arrives and checked whole: a byte changed deep
// inside it, or a body cut off halfway, fails it with nothing of it left on disk; whole, it
// arrives byte for byte.
TEST_F(UpdateFlow, ALargeArchiveIsWrittenAsItArrivesAndCheckedWhole) {
  const fs::path source = h.DataDir() / "src-large";
  for (const auto& [name, tag] : ReleaseContent{{"A", "a2"}, {"B", "b1"}, {"C", "c2"}})
    WriteFile(source / name / (name + ".json"), R"({"name": ")" + name + R"(", "tag": ")" + tag + R"("})");
  std::string blob(3 << 20, '\0');
  // The fixed seed gives the same bytes on each run, and random bytes leave nothing to compress,
  // so the archive stays above 3 << 20 = 3145728 bytes as asserted further down.
  std::mt19937 random(18);
  for (char& b : blob) b = static_cast<char>(random());
  WriteFile(source / "C" / "blob.bytes", blob);
  bundle::BuildOptions options;
  options.source = source.string();
  options.out = serverRoot.string();
  options.version = 2;
  bundle::BuildResult built = bundle::Build(options);
  ASSERT_TRUE(built.ok);
  served = built.archives;

  // Counts names starting with a dot at any depth under data, so a partial file parked under a
  // hidden name shows up even outside the platform folder.
  auto leftovers = [&] {
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(data))
      if (e.path().filename().string().starts_with(".")) ++n;
    return n;
  };
  for (Fault fault : {Fault::Corrupted, Fault::Truncated}) {
    SCOPED_TRACE(static_cast<int>(fault));
    fs::remove_all(data);
    server.Inject("/Linux/C.assetbundle", fault);
    ASSERT_EQ(Run(server.BaseUrl()), End::MainScene);
    EXPECT_TRUE(h.Logged("六、下载服务资源 资源:C加载错误"));
    EXPECT_EQ(OnDisk(), Packaged());
    EXPECT_FALSE(fs::exists(data / "Linux.staging"));
    EXPECT_EQ(leftovers(), 0);
    if (fault == Fault::Corrupted) {
      EXPECT_EQ(h.Count(engine::LogLevel::Error, "is not the manifest's"), 1);
    }
  }
  ASSERT_GT(fs::file_size(serverRoot / "Linux" / "C.assetbundle"), size_t(3) << 20);  // a dozen pieces

  server.ClearFaults();
  ASSERT_EQ(Run(server.BaseUrl()), End::MainScene);
  EXPECT_EQ(OnDisk(), Served());
  EXPECT_EQ(ReadFile(PlatformFolder() / "C.assetbundle"), ReadFile(serverRoot / "Linux" / "C.assetbundle"));
  EXPECT_EQ(leftovers(), 0);
}

}  // namespace
}  // namespace quillo::test
