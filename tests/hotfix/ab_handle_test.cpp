// The archive loader: one fetch per archive, every request answered once it arrives, the
// cache by name, and silence for archives that cannot be had.
#include "hotfix/ab_handle.h"

#include "update_fixture.h"

namespace quillo::test {
namespace {

class ArchiveLoads : public UpdateFixture {
 protected:
  ArchiveLoads() {
    // The data folder holds the packaged release.
    fs::create_directories(PlatformFolder());
    for (const auto& e : packaged)
      fs::copy_file(content / "StreamingAssets" / "Linux" / (e.Name + ".assetbundle"), PlatformFolder() / (e.Name + ".assetbundle"));
    mono = h.Scene().CreateObject("HotFix")->AddComponent<Hotfix::HotFixMono>();
    h.Frames(1);
  }
  // Asks for an archive's object; the names of the copies that arrive go to placed.
  void Load(const std::string& str) {
    Hotfix::HotFixManager::Instance().ABLoadObjAsync(str, {1, 2, 3}, engine::Quat::Identity(), nullptr,
                                                     [this](engine::SceneObject* o) {
                                                       placed.push_back(o ? o->GetName() : "none");
                                                       if (o) {
                                                         EXPECT_EQ(o->GetTransform().GetPosition(), engine::Vec3(1, 2, 3));
                                                       }
                                                     });
  }
  bool Idle() { return h.Engine().Routines().Count() == 0; }
  std::vector<std::string> placed;
};

TEST_F(ArchiveLoads, RequestsWhileAnArchiveIsOnItsWayAllGetTheirCopy) {
  Load("Effect/A");
  Load("A");
  EXPECT_TRUE(placed.empty());
  ASSERT_TRUE(h.FramesUntil([&] { return placed.size() == 2; }));
  EXPECT_EQ(placed[0], "A(Clone)");
  EXPECT_EQ(placed[1], "A(Clone)");
  // Cached by name: a third request is served within the call, with no fetch.
  Load("Other/A");
  EXPECT_EQ(placed.size(), 3u);
  EXPECT_EQ(Hotfix::HotFixManager::Instance().ABH->isLoadBundle().size(), 1u);
}

TEST_F(ArchiveLoads, AnArchiveThatCannotBeHadIsNeverAnswered) {
  WriteFile(PlatformFolder() / "Broken.assetbundle", "not a zip");
  for (const char* name : {"Missing", "Broken"}) {
    SCOPED_TRACE(name);
    h.ClearLogs();
    Load(name);
    ASSERT_TRUE(h.FramesUntil([&] { return Idle(); }));
    Load(name);
    h.Frames(3);
    EXPECT_TRUE(placed.empty());
    EXPECT_TRUE(Idle());  // the second ask started no fetch
    EXPECT_EQ(h.Count(engine::LogLevel::Log, "加载资源出错:"), 1);
  }
}

}  // namespace
}  // namespace quillo::test
