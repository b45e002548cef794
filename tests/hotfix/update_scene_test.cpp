// The update scene as a player meets it, on the real content and the shipped content
// server: the title screen, the start panel, the offer with its size, the download with
// its progress, and the main scene; or the offer declined.
#include <gtest/gtest.h>

#include "engine/core/app_paths.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "game_harness.h"
#include "hotfix/content_server_setting.h"
#include "hotfix/hot_fix_manager.h"
#include "hotfix/hot_fix_mono.h"
#include "hotfix/title_screen.h"
#include "game/play/tools_manager.h"
#include "update_fixture.h"

namespace quillo::test {
namespace {

class UpdateScene : public ::testing::Test {
 protected:
  UpdateScene() {
    Hotfix::HotFixManager::Release();
    Hotfix::HotFixManager::SetDefaultServerUrl(Hotfix::ResolveContentServer(std::nullopt));
    game.emplace("");
    // The host's own canvas lives across scene loads, under its object: the update screens
    // must still find theirs.
    engine::SceneObject* host = g().Scene().CreateObject("Host");
    g().Scene().CreateObject("Canvas", &host->GetTransform());
    g().Scene().KeepOnLoad(host);
    g().Engine().LoadSceneNow("HotFix");
  }
  ~UpdateScene() override {
    game.reset();
    engine::AppPaths::Get().SetDataFolder("");
  }
  GameHarness& g() { return *game; }
  bool Shown(const std::string& path) {
    engine::SceneObject* o = g().Scene().Find(path);
    return o && o->ActiveInHierarchy();
  }
  std::string Label(const std::string& path) {
    engine::SceneObject* o = g().Scene().Find(path);
    auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : "";
  }
  bool MainScene() { return g().Scene().Find("MainMono") != nullptr; }
  // Taps through the title and the start panel to the offer.
  void ToTheOffer() {
    g().Frames(3);
    ASSERT_TRUE(Shown("Canvas/Title/BtnEnter"));
    EXPECT_FALSE(Shown("Canvas/PanelStart"));
    EXPECT_FALSE(Shown("Canvas/PanelHotFix"));
    ASSERT_TRUE(g().Tap("Canvas/Title/BtnEnter"));
    EXPECT_FALSE(Shown("Canvas/Title"));
    ASSERT_TRUE(g().Tap("Canvas/PanelStart/Button"));
    ASSERT_TRUE(g().FramesUntil([&] { return Shown("Canvas/PanelHotFix"); }));
    EXPECT_FALSE(Shown("Canvas/PanelStart"));
  }
  // Shows the star banner as a won star does and gives its text's size once it is there.
  int StarBannerFontSize() {
    engine::SceneObject* banner = nullptr;
    proQuillo::ToolsManager::Instance().ShowTextEffect("Effect/Star", {0, 0, 0}, {0, 0, 0}, 0, nullptr, "★★",
                                                       [&](engine::SceneObject* o) { banner = o; });
    if (!g().FramesUntil([&] { return banner != nullptr; })) return 0;
    engine::Transform* label = banner->GetTransform().Find("Canvas/Text");
    engine::Text* text = label ? label->GetObject().GetComponent<engine::Text>() : nullptr;
    EXPECT_TRUE(text && text->GetText() == "★★");
    return text ? text->fontSize : 0;
  }
  fs::path Shipped(const char* release) { return fs::path(engine::AppPaths::Get().ContentRoot()) / release; }

  std::optional<GameHarness> game;
};

TEST_F(UpdateScene, TitleThenStartThenTheOfferWithItsSizeThenTheDownloadThenTheMainScene) {
  ToTheOffer();
  const auto server = Hotfix::ReadResManifest(engine::json::StripBom(ReadFile(Shipped("ContentServer") / "ResInfoJson.txt")));
  ASSERT_TRUE(server && !server->empty());
  int32_t size = 0;
  for (const auto& e : *server) size += e.Size;
  EXPECT_EQ(Label("Canvas/PanelHotFix/Text"), Hotfix::HotFixSizeText(size));
  EXPECT_TRUE(Shown("Canvas/PanelHotFix/Download"));
  EXPECT_TRUE(Shown("Canvas/PanelHotFix/Start"));

  engine::Vec2 at;
  ASSERT_TRUE(g().UiCentre("Canvas/PanelHotFix/Download", at));
  const int f = g().Pointer().Frame() + 1;
  g().Pointer().Press(f, at).Release(f + 2);
  // The buttons give way to the progress line while the archives come, from the press on.
  std::vector<std::string> progress;
  ASSERT_TRUE(g().FramesUntil([&] {
    if (!MainScene() && Shown("Canvas/PanelHotFix/Progress")) {
      EXPECT_FALSE(Shown("Canvas/PanelHotFix/Download"));
      if (progress.empty() || progress.back() != Label("Canvas/PanelHotFix/Progress"))
        progress.push_back(Label("Canvas/PanelHotFix/Progress"));
    }
    return MainScene();
  }));
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front().rfind("下载中 0/" + std::to_string(server->size()), 0), 0u) << progress.front();
  EXPECT_EQ(progress.back(), "下载完成");
  EXPECT_EQ(ReadPlatformFolder(g().DataDir() / "Linux"), DescribedRelease(2, *server));

  // The star banner of a level now comes from the downloaded archive, in its new look.
  g().Frames(2);
  EXPECT_EQ(StarBannerFontSize(), 110);
}

TEST_F(UpdateScene, DecliningTheOfferStartsTheGameOnThePackagedContent) {
  ToTheOffer();
  ASSERT_TRUE(g().Tap("Canvas/PanelHotFix/Start"));
  ASSERT_TRUE(g().FramesUntil([&] { return MainScene(); }));
  EXPECT_EQ(ReadFile(g().DataDir() / "Linux" / "Version.txt"), ReadFile(Shipped("StreamingAssets") / "Version.txt"));
  g().Frames(2);
  EXPECT_EQ(StarBannerFontSize(), 80);  // the packaged look
}

TEST_F(UpdateScene, TheTitleScreenClosesTheViewFliesTheBackdropAndStopsRecyclingOnEnter) {
  g().Frames(2);
  auto* title = g().Scene().FindComponent<Hotfix::PanelLoadHandle>();
  auto* backdrop = g().Scene().FindComponent<Hotfix::LoadAnimMono>();
  ASSERT_TRUE(title && backdrop && title->cam);
  EXPECT_GT(title->cam->fieldOfView, 89);
  g().Seconds(5);
  EXPECT_NEAR(title->cam->fieldOfView, 75, 0.5);
  ASSERT_FALSE(backdrop->list.empty());
  engine::Transform& first = *backdrop->list.front();

  // Past -3000 while the title shows: put back at z -100 within the square.
  first.SetPosition({0, 0, -2999});
  g().Frames(1);
  EXPECT_FLOAT_EQ(first.GetPosition().z, -100);
  EXPECT_LE(std::abs(first.GetPosition().x), 2000);

  ASSERT_TRUE(g().Tap("Canvas/Title/BtnEnter"));
  EXPECT_FALSE(backdrop->Reset);
  first.SetPosition({0, 0, -2999});
  g().Frames(1);
  EXPECT_FLOAT_EQ(first.GetPosition().z, -3004);
  g().Seconds(8.1f);
  EXPECT_NEAR(title->AS->GetVolume(), 0, 1e-4);  // the music faded out
}

}  // namespace
}  // namespace quillo::test
