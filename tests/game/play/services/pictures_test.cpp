// Screenshots and pictures in the data folder, the entry component's picture routines (file
// URLs and a loopback HTTP server) and the picture button.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/ui/ui.h"
#include "game/play/main_mono_pictures.h"
#include "game/play/model_get_picture.h"
#include "game/play/sdk_button.h"
#include "services_fixture.h"
#include "tests/engine/web/loopback_server.h"

namespace proQuillo::test {
namespace {

// Adds a widget to show pictures in and a way to look at a file's raw bytes.
class PicturesTest : public ServicesTest {
 protected:
  engine::RawImage* NewRaw() { return h.Scene().CreateObject("Raw")->AddComponent<engine::RawImage>(); }

  // A file that can't be opened gives an empty string, so a signature check on it fails plainly
  // instead of throwing.
  static std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

// The eight bytes that open every PNG file. The hex escape ends before the P, since P is not a hex
// digit.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

TEST_F(PicturesTest, AScreenshotIsAPngFileNamedAfterItsIndex) {
  // The size is that of the fixture's 16 by 8 capture target. The stored bytes are PNG although
  // the name ends in .jpg, so readers must go by the content.
  auto shot = tools().PH->SaveScreenshot(3);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->Width(), 16);
  EXPECT_EQ(shot->Height(), 8);
  EXPECT_EQ(shot->GetFormat(), engine::Texture::Format::RGB24);
  fs::path file = data / "House3.jpg";
  ASSERT_TRUE(fs::exists(file));
  EXPECT_TRUE(Bytes(file).starts_with(kPngSignature));
  EXPECT_TRUE(h.Logged("截屏了一张照片: " + file.string()));

  ASSERT_NE(tools().PH->SaveWinScreenshot(), nullptr);
  auto win = engine::Texture::LoadPng((data / "Win.jpg").string());
  ASSERT_NE(win, nullptr);
  // The win picture comes from the other target, 4 by 4, so the width shows which of the two was
  // captured.
  EXPECT_EQ(win->Width(), 4);
}

TEST_F(PicturesTest, ASavedPictureReadsBackWithItsOwnSizeAndPixels) {
  engine::Texture picture = Solid(5, 3, {0, 0.5f, 1, 1});
  // One pixel of another colour in a corner gives away a picture that is read back flipped or
  // mirrored.
  picture.SetPixel(0, 0, {1, 0, 0, 1});
  tools().SavePictrue(picture, "snap");
  EXPECT_TRUE(h.Logged("路径：" + (data / "snap.jpg").string()));
  // The size passed in does not shape the result: 64 by 64 is asked for, and the stored 5 by 3
  // comes back.
  auto back = tools().ReadPictrue("snap", {64, 64});
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Width(), 5);
  EXPECT_EQ(back->Height(), 3);
  EXPECT_EQ(back->Pixels(), picture.Pixels());

  engine::RenderTexture target(6, 2);
  tools().SavePictrue(target, "target");
  auto captured = tools().ReadPictrue("target", {1, 1});
  ASSERT_NE(captured, nullptr);
  EXPECT_EQ(captured->Width(), 6);

  EXPECT_EQ(tools().ReadPictrue("never-saved", {1, 1}), nullptr);
  WriteText(data / "broken.jpg", "not a picture");
  // Text under a picture's name gives null like a missing file, and also leaves one error that
  // names the file.
  EXPECT_EQ(tools().ReadPictrue("broken", {1, 1}), nullptr);
  EXPECT_EQ(h.Count(engine::LogLevel::Error, "broken.jpg"), 1);
}

TEST_F(PicturesTest, PictureNamesCannotLeaveTheDataFolder) {
  // This picture really exists one level above the data folder, so the null reads below come from
  // the refused name and not from a missing file.
  WritePng(h.DataDir() / "outside.jpg", Solid(1, 1, {1, 1, 1, 1}));
  engine::Texture picture = Solid(2, 2, {1, 0, 0, 1});
  // The second name looks local but steps into "a", back out, and then once more above the folder.
  // An absolute path and an empty name are refused as well.
  for (const char* name : {"../evil", "a/../../evil", "/tmp/evil", ""}) {
    SCOPED_TRACE(name);
    h.ClearLogs();
    tools().SavePictrue(picture, name);
    EXPECT_EQ(h.Count(engine::LogLevel::Error, "leaves the data folder"), 1);
  }
  EXPECT_FALSE(fs::exists(h.DataDir() / "evil.jpg"));
  EXPECT_FALSE(fs::exists("/tmp/evil.jpg"));
  EXPECT_EQ(tools().ReadPictrue("../outside", {1, 1}), nullptr);
  EXPECT_EQ(tools().ReadPictrue("sub/../../outside", {1, 1}), nullptr);
  // A name that stays inside, subfolder and all, is fine.
  fs::create_directories(data / "album");
  tools().SavePictrue(picture, "album/one");
  EXPECT_NE(tools().ReadPictrue("album/one", {1, 1}), nullptr);
}

TEST_F(PicturesTest, HousePicturesComeFromThePackageUpToIndex36AndFromTheDataFolderBeyond) {
  // Each source has a width of its own, so the width tells where a picture came from: the packaged
  // house5 is 3 wide, the stored one 9.
  WritePng(data / "House5.jpg", Solid(9, 9, {1, 1, 1, 1}));
  WritePng(data / "House37.jpg", Solid(7, 1, {1, 1, 1, 1}));
  WritePng(data / "House6.jpg", Solid(6, 1, {1, 1, 1, 1}));

  engine::RawImage* five = NewRaw();
  tools().GetPictrue(5, five);
  ASSERT_NE(five->texture, nullptr);  // at once, from the package
  EXPECT_EQ(five->texture->Width(), 3);
  // A fetch started by mistake would need some frames to arrive and replace the texture, so they
  // are given here.
  h.Frames(3);
  EXPECT_EQ(five->texture->Width(), 3);  // the data folder's House5 was not fetched

  engine::RawImage* beyond = NewRaw();
  tools().GetPictrue(37, beyond);
  // A stored picture is fetched over several frames, so the texture is still empty when GetPictrue
  // returns.
  ASSERT_TRUE(FramesUntil([&] { return beyond->texture != nullptr; }));
  EXPECT_EQ(beyond->texture->Width(), 7);

  engine::RawImage* six = NewRaw();  // no packaged house6: the stored one is fetched
  tools().GetPictrue(6, six);
  ASSERT_TRUE(FramesUntil([&] { return six->texture != nullptr; }));
  EXPECT_EQ(six->texture->Width(), 6);
}

TEST_F(PicturesTest, AMissingStoredPictureShowsTheFallback) {
  engine::RawImage* win = NewRaw();
  // Nothing has captured a win picture in this test, so the read fails and the packaged 2 by 3
  // default is shown.
  MainMonoPictures::ReadWinPictrue(*host, win);
  ASSERT_TRUE(FramesUntil([&] { return win->texture != nullptr; }));
  EXPECT_EQ(win->texture->Width(), 2);
  EXPECT_EQ(win->texture->Height(), 3);

  engine::RawImage* house = NewRaw();
  tools().GetPictrue(40, house);
  ASSERT_TRUE(FramesUntil([&] { return house->texture != nullptr; }));
  EXPECT_EQ(house->texture->Height(), 3);
}

TEST_F(PicturesTest, TheMiddleButtonCaptureWritesHouseZero) {
  auto* capture = h.Scene().CreateObject("Capture")->AddComponent<ModelGetPicture>();
  capture->render = std::make_shared<engine::RenderTexture>(3, 3);
  capture->SavePictrue(0);
  EXPECT_TRUE(Bytes(data / "House0.jpg").starts_with(kPngSignature));
}

// Adds a local HTTP server with one picture and one address that answers 404.
class NetPicturesTest : public PicturesTest {
 protected:
  void SetUp() override {
    PicturesTest::SetUp();
    engine::Texture picture = Solid(8, 4, {0, 1, 0, 1});
    // The handler runs on the server's own thread and reads this member, so it is filled before
    // the server starts and not changed afterwards.
    png = picture.EncodePng();
    server.Routes().Get("/button.png", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(png, "image/png");
    });
    server.Routes().Get("/missing.png", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.Start();
  }
  void TearDown() override {
    // The server stops first, so no request is being served while the base class takes the rest
    // down.
    server.Stop();
    PicturesTest::TearDown();
  }

  engine::Button* NewHiddenButton() {
    engine::SceneObject* o = h.Scene().CreateObject("SDKButton");
    o->AddComponent<engine::RectTransform>();
    o->AddComponent<engine::Image>();
    auto* button = o->AddComponent<engine::Button>();
    // Hidden at the start, so that becoming visible can only come from the routine.
    o->SetActive(false);
    return button;
  }

  std::string png;
  // Declared after the bytes it serves, so it is destroyed before them.
  quillo::test::LoopbackServer server;
};

TEST_F(NetPicturesTest, CheckSDKButtonShowsTheFetchedPictureAtItsSizeAndShowsTheButton) {
  engine::Button* button = NewHiddenButton();
  engine::RoutineRef r = host->StartRoutine(CheckSDKButton(button, server.Url("/button.png")));
  ASSERT_TRUE(FramesUntil([&] { return r->IsDone(); }));
  EXPECT_TRUE(button->GetObject().ActiveInHierarchy());
  engine::Image* image = button->GetObject().GetComponent<engine::Image>();
  ASSERT_NE(image->GetSprite(), nullptr);
  ASSERT_NE(image->GetSprite()->texture, nullptr);
  EXPECT_EQ(image->GetSprite()->texture->Width(), 8);
  // The sprite covers the whole texture, and the rectangle takes the picture's pixel size, 8 by 4.
  EXPECT_EQ(image->GetSprite()->uvMin, (engine::Vec2{0, 0}));
  EXPECT_EQ(image->GetSprite()->uvMax, (engine::Vec2{1, 1}));
  EXPECT_EQ(image->GetRectTransform()->GetSizeDelta(), (engine::Vec2{8, 4}));
}

TEST_F(NetPicturesTest, CheckSDKButtonLeavesTheButtonHiddenWhenTheFetchFails) {
  engine::Button* button = NewHiddenButton();
  engine::RoutineRef r = host->StartRoutine(CheckSDKButton(button, server.Url("/missing.png")));
  ASSERT_TRUE(FramesUntil([&] { return r->IsDone(); }));
  EXPECT_FALSE(button->GetObject().ActiveSelf());
  EXPECT_EQ(button->GetObject().GetComponent<engine::Image>()->GetSprite(), nullptr);
  // The routine still runs to its end when the fetch fails. It leaves one error and touches
  // neither the sprite nor the visibility.
  EXPECT_EQ(h.Count(engine::LogLevel::Error, "CheckSDKButton"), 1);
}

TEST_F(NetPicturesTest, NetPicturesReachTheirCallbackOrWidgetAndAFailureChangesNothing) {
  std::shared_ptr<engine::Texture> heard;
  MainMonoPictures::ReadNetImage(*host, server.Url("/button.png"), [&](std::shared_ptr<engine::Texture> t) { heard = t; });
  ASSERT_TRUE(FramesUntil([&] { return heard != nullptr; }));
  EXPECT_EQ(heard->Width(), 8);

  engine::RawImage* raw = NewRaw();
  MainMonoPictures::ReadNetImage2(*host, server.Url("/button.png"), {8, 4}, raw);
  ASSERT_TRUE(FramesUntil([&] { return raw->texture != nullptr; }));
  EXPECT_EQ(raw->texture->Height(), 4);

  int calls = 0;
  MainMonoPictures::ReadNetImage(*host, server.Url("/missing.png"), [&](std::shared_ptr<engine::Texture>) { ++calls; });
  engine::RawImage* kept = NewRaw();
  auto before = std::make_shared<engine::Texture>(1, 1);
  // The widget starts with a texture of its own, so a failed fetch that cleared or replaced it
  // would be noticed.
  kept->texture = before;
  h.ClearLogs();
  MainMonoPictures::ReadNetImage2(*host, server.Url("/missing.png"), {8, 4}, kept);
  ASSERT_TRUE(FramesUntil([&] { return h.Count(engine::LogLevel::Error) > 0; }));
  h.Frames(5);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(kept->texture, before);
}

}  // namespace
}  // namespace proQuillo::test
