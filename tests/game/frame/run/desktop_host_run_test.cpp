// The rewarded videos of a run on the real game scene with the desktop host a player meets:
// skip pays only once the countdown has ended, a video closed early pays nothing, and the
// success panel's double button pays the slider's coins after its video. Vibration shakes
// the camera, and only while the shake switch is on.
#include "app/host_setup.h"
#include "engine/render/camera.h"
#include "game/play/camera_shake.h"
#include "game/play/tools_manager.h"
#include "platform/host/desktop/desktop_host.h"
#include "run_fixture.h"

namespace quillo::test {
namespace {

// The desktop host takes the bridge over from the fixture's recording host.
class DesktopRun : public GameRunTest {
 protected:
  DesktopRun() {
    desktop = h.Scene().CreateObject("Desktop")->AddComponent<AndroidInvoke::DesktopHost>();
    desktop->SetVibrate(quillo::VibrateAsCameraShake);  // as quillo installs it
  }

  // Runs until the host's own screens (an interstitial, a video) are gone.
  void UntilHostFree() { FramesUntil([&] { return !desktop->IsBusy(); }, 5); }
  void ReachLevel(int savedLevel) {
    ReachLobby(savedLevel);
    UntilHostFree();
    Begin();
    UntilHostFree();
  }
  int Level() { return MainManager::Instance().CH->CurLevel; }
  int Coins() { return proQuillo::DataManager::Instance().GetGold(); }

  AndroidInvoke::DesktopHost* desktop = nullptr;
};

TEST_F(DesktopRun, SkipPaysOnlyOnceTheCountdownHasEndedAndAVideoClosedEarlyPaysNothing) {
  ReachLevel(5);
  ASSERT_TRUE(h.Tap(Path("PanelMain", "Head/BtnSkip")));
  ASSERT_TRUE(desktop->Video().IsShowing());
  h.Seconds(2.7f);
  EXPECT_EQ(Level(), 5);
  h.Seconds(0.6f);  // the countdown's end and the reward's tenth of a second
  EXPECT_FALSE(desktop->Video().IsShowing());
  EXPECT_EQ(Level(), 6);
  EXPECT_NE(h.Scene().Find("GameGear/Map7(Clone)"), nullptr);

  UntilHostFree();
  ASSERT_TRUE(h.Tap(Path("PanelMain", "Head/BtnSkip")));
  h.Seconds(1.0f);
  ASSERT_TRUE(h.Tap("DesktopHost/Canvas/Video/Close"));
  EXPECT_EQ(desktop->Toast().Text(), "暂无视频广告，请稍后再试");
  h.Seconds(4.0f);
  EXPECT_EQ(Level(), 6);
}

TEST_F(DesktopRun, TheDoubleButtonPaysTheSlidersCoinsOnceItsVideoHasBeenWatched) {
  ReachLevel(2);
  Throw({-0.2f, -0.46f});  // Map3's checked throw: three stars
  FramesUntil([] { return Open("PanelSuccess"); }, 5);
  ASSERT_TRUE(Open("PanelSuccess"));
  h.Seconds(3.2f);  // the buttons come after three seconds
  UntilHostFree();
  const int before = Coins();
  ASSERT_TRUE(h.Tap(Path("PanelSuccess", "BtnDoubble")));
  EXPECT_TRUE(desktop->Video().IsShowing());
  h.Seconds(2.5f);
  EXPECT_EQ(Coins(), before);
  h.Seconds(1.0f);
  const int paid = Coins() - before;
  EXPECT_TRUE(paid == 200 || paid == 300 || paid == 500) << paid;  // the slider's payout, not the 100 of go
  EXPECT_EQ(Level(), 3);
}

TEST_F(DesktopRun, AVibrationShakesTheCameraOnlyWhileTheShakeSwitchIsOn) {
  ReachLevel(5);
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const engine::Vec3 rest = camera->GetTransform().GetLocalPosition();
  auto shaking = [&] {
    auto* shake = camera->GetObject().GetComponent<proQuillo::CameraShake>();
    return shake && shake->IsShaking();
  };

  proQuillo::DataManager::Instance().SetTogShake(0);
  AndroidInvoke::TuvoGame::Shock(1, 10);
  h.Frames(2);
  EXPECT_FALSE(shaking());

  proQuillo::DataManager::Instance().SetTogShake(1);
  AndroidInvoke::TuvoGame::Shock(1, 10);
  h.Frames(2);
  EXPECT_TRUE(shaking());
  EXPECT_NE(camera->GetTransform().GetLocalPosition(), rest);
  h.Seconds(0.5f);
  EXPECT_FALSE(shaking());
  EXPECT_EQ(camera->GetTransform().GetLocalPosition(), rest);  // put back where it was
}

}  // namespace
}  // namespace quillo::test
