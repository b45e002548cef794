// The desktop host on the engine's real UI, headless: the rewarded video's countdown and
// close button, the ad boxes where the game asked for them, toasts that fade, vibration
// through the game's hook, the local pages, settings, events and the login chain answered
// from the local profile.
#include "platform/host/desktop/desktop_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/settings_store.h"
#include "engine/core/time.h"
#include "engine/render/screen.h"
#include "game_harness.h"
#include "platform/host/tuvo_game.h"
#include "platform/host/tuvo_user_manager.h"
#include "platform/native/sdk_library.h"
#include "platform/native/sdk_loader.h"
#include "platform/native/tuvo_ads.h"
#include "platform/native/tuvo_crash.h"
#include "platform/native/tuvo_games.h"

namespace {

using AndroidInvoke::DesktopHost;
using AndroidInvoke::TuvoGame;

class DesktopHostTest : public ::testing::Test {
 protected:
  DesktopHostTest() {
    // The size is set before the host comes up, and the pixel values expected in the tests are
    // worked out from 1080 x 2248.
    engine::Screen::SetSize(1080, 2248);
    host = h.Scene().CreateObject("Host")->AddComponent<DesktopHost>();
  }
  ~DesktopHostTest() override {
    // A destructor body runs before the members are destroyed, so the static registration is
    // dropped while the scene and the host still exist. The time scale is global too, and the
    // video test sets it to 0.
    TuvoGame().SetMono(nullptr);
    engine::Time::SetTimeScale(1);
  }
  // The screen rectangle of a host element, from its centre and its laid-out size.
  engine::UiRect ScreenRect(const std::string& path) {
    engine::SceneObject* o = h.Scene().Find(path);
    // An unknown path gives an empty rectangle, which then fails the size checks instead of
    // crashing.
    if (!o) return {};
    h.Frames(1);  // laid out
    engine::Vec2 centre;
    engine::ScreenCentreOf(o->GetTransform(), centre);
    auto* rect = o->GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = engine::RootCanvasOf(o->GetTransform());
    // The laid-out size is in canvas units; the root canvas's scale factor turns it into screen
    // pixels.
    const engine::Vec2 size = rect->GetRect().size * canvas->ScaleFactor();
    // Half the size is taken off the centre to get the corner with the smallest x and y, which is
    // the bottom left because y grows upwards.
    return {centre - size * 0.5f, size};
  }
  static std::string Read(const std::filesystem::path& p) {
    // A file that cannot be opened reads as an empty text.
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  quillo::test::GameHarness h{""};
  // Owned by the scene inside the harness, so the fixture never deletes it.
  DesktopHost* host = nullptr;
};

TEST_F(DesktopHostTest, ComesUpUnderItsNameRegisteredAndSurvivingSceneLoads) {
  EXPECT_EQ(host->GetObject().GetName(), "DesktopHost");
  EXPECT_EQ(TuvoGame::GetManager(), host);
  // The scene the host was created in is replaced here. That its canvas can still be found
  // afterwards shows that the host was kept and not just its registration.
  ASSERT_TRUE(h.Engine().LoadSceneNow("Empty"));
  h.Frames(1);
  EXPECT_EQ(TuvoGame::GetManager(), host);
  EXPECT_NE(h.Scene().Find("DesktopHost/Canvas"), nullptr);
}

TEST_F(DesktopHostTest, AVideoWatchedToTheEndAnswersSuccessAndClosingEarlyAnswersClosed) {
  std::vector<std::string> answers;
  auto note = [&](const std::string& a) { answers.push_back(a); };
  host->OpenAd(note);
  engine::SceneObject* video = h.Scene().Find("DesktopHost/Canvas/Video");
  // Looks the label up anew at each use, so the text is the current one.
  auto countdown = [&] { return h.Scene().Find("DesktopHost/Canvas/Video/Countdown")->GetComponent<engine::Text>()->GetText(); };
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(countdown(), "3");
  EXPECT_TRUE(host->IsBusy());
  EXPECT_FALSE(host->IsAdReady());
  host->OpenAd(note);  // one video at a time
  // The second request is refused at once through its own callback, and the running video goes on
  // undisturbed.
  EXPECT_EQ(answers, std::vector<std::string>{"busy"});

  engine::Time::SetTimeScale(0);  // a paused game still sees its video end
  h.Seconds(1.2f);
  // After 1.2 of the 3 seconds 1.8 remain, and the display rounds up to 2.
  EXPECT_EQ(countdown(), "2");
  h.Seconds(1.7f);
  EXPECT_EQ(answers.size(), 1u);  // 2.9 s: not yet
  h.Seconds(0.2f);
  // 1.2 + 1.7 + 0.2 makes 3.1 seconds, just past the end.
  EXPECT_EQ(answers, (std::vector<std::string>{"busy", "success"}));
  // The video panel is hidden and not destroyed, so the pointer taken at the start may still be
  // used.
  EXPECT_FALSE(video->ActiveSelf());

  host->OpenAd(note);
  h.Seconds(1.0f);
  ASSERT_TRUE(h.Tap("DesktopHost/Canvas/Video/Close"));
  EXPECT_EQ(answers.back(), "closed");
  h.Seconds(3.0f);
  EXPECT_EQ(answers.size(), 3u);  // closing ends it: no late success

  // The length is read when a video opens, so a changed setting applies to the next one without
  // restarting the host.
  engine::SettingsStore::Get().SetFloat("HostVideoSeconds", 0.5f);
  host->OpenAd(note);
  h.Seconds(0.6f);
  EXPECT_EQ(answers.back(), "success");
}

TEST_F(DesktopHostTest, AdBoxesAreDrawnWhereTheGameAsksAndTheModalOnesCloseByThemselves) {
  EXPECT_FALSE(host->BannerStatus());
  host->OpenAdNativeBanner(100);
  EXPECT_TRUE(host->BannerStatus());
  engine::UiRect banner = ScreenRect("DesktopHost/Canvas/banner");
  EXPECT_NEAR(banner.min.x, 0, 1);
  EXPECT_NEAR(banner.min.y, 0, 1);  // along the bottom
  EXPECT_NEAR(banner.size.x, 1080, 1);
  host->OpenAdNativeBanner(50);
  // The argument sets the height in proportion: 50 gives half the height of 100. The second
  // request changes the box that is already open.
  EXPECT_NEAR(ScreenRect("DesktopHost/Canvas/banner").size.y, banner.size.y / 2, 1);
  host->CloseAdBanner();
  EXPECT_FALSE(host->BannerStatus());

  // The result panel's full-width box at the centre: 1000 x 266 thousandths around (500, 500).
  host->OpenAdExpress(500, 500, 1000, 266);
  engine::UiRect express = ScreenRect("DesktopHost/Canvas/express");
  // 500 thousandths of 1080 is 540 across, and of 2248 is 1124 up.
  EXPECT_NEAR(express.Center().x, 540, 1);
  EXPECT_NEAR(express.Center().y, 1124, 1);
  EXPECT_NEAR(express.size.x, 1080, 1);
  EXPECT_NEAR(express.size.y, 2248 * 0.266, 1);
  host->OpenAdExpress(200, 250, 500, 100);  // towards the top left
  // The first argument runs down from the top and the second across from the left. So 200 lies at
  // 0.8 of the height counted from the bottom, and 250 gives 0.25 x 1080 = 270. Swapped arguments
  // would go unnoticed in the centred case above.
  express = ScreenRect("DesktopHost/Canvas/express");
  EXPECT_NEAR(express.Center().x, 270, 1);
  EXPECT_NEAR(express.Center().y, 2248 * 0.8, 1);
  EXPECT_FALSE(host->IsBusy());  // the game's panels stay usable under them
  host->ClostExpressAd();
  EXPECT_FALSE(h.Scene().Find("DesktopHost/Canvas/express"));

  host->OpenAdInters();
  // Unlike the banner and express boxes, an interstitial covers the game and makes the host busy
  // until it closes.
  EXPECT_TRUE(host->IsBusy());
  h.Seconds(1.6f);
  // Nobody has tapped; 1.6 seconds are enough for it to close by itself.
  EXPECT_FALSE(host->IsBusy());
  host->OpenAdNativeInters();
  ASSERT_TRUE(h.Tap("DesktopHost/Canvas/mrvb_chapin/Card/Close"));
  EXPECT_FALSE(host->IsBusy());
  host->OpenAdSplash();
  EXPECT_TRUE(host->IsBusy());
  ASSERT_TRUE(h.Tap("DesktopHost/Canvas/splash/Close"));
  EXPECT_FALSE(host->IsBusy());
}

TEST_F(DesktopHostTest, AToastShowsThenFadesAndANewOneTakesItsPlace) {
  host->ShowToast("暂无视频广告，请稍后再试");
  EXPECT_EQ(host->Toast().Text(), "暂无视频广告，请稍后再试");
  h.Seconds(1.5f);
  // For the first 1.5 seconds the toast is fully opaque.
  EXPECT_FLOAT_EQ(host->Toast().Opacity(), 1);
  h.Seconds(0.35f);
  // At 1.85 seconds it is in the middle of fading, so only a range is checked.
  EXPECT_GT(host->Toast().Opacity(), 0.2f);
  EXPECT_LT(host->Toast().Opacity(), 0.8f);
  host->ShowToast("LoginFailed");
  // The new toast starts with its own full time and does not inherit the half-faded state of the
  // old one.
  EXPECT_FLOAT_EQ(host->Toast().Opacity(), 1);
  h.Seconds(2.2f);
  EXPECT_FALSE(host->Toast().IsShowing());
}

TEST_F(DesktopHostTest, VibrationShakesThroughTheGamesHookScaledByItsTimeAndSize) {
  std::vector<std::pair<float, float>> shakes;
  host->Shock(1, 10);  // no hook yet: nothing to shake, nothing breaks
  host->SetVibrate([&](float seconds, float strength) { shakes.emplace_back(seconds, strength); });
  host->Shock(1, 10);
  host->Shock(3, 20);
  ASSERT_EQ(shakes.size(), 2u);
  // The strength is the size divided by 10: size 10 gives 1.0 and size 20 gives 2.0.
  EXPECT_FLOAT_EQ(shakes[0].second, 1.0f);
  // Only the ratio is fixed: time 3 shakes three times as long as time 1, whatever one unit lasts.
  EXPECT_FLOAT_EQ(shakes[1].first, shakes[0].first * 3);
  EXPECT_FLOAT_EQ(shakes[1].second, 2.0f);
}

TEST_F(DesktopHostTest, ThePagesShowTheLocalFilesAndScrollWithinTheirText) {
  host->ShowPrivacyPolicy();
  ASSERT_TRUE(host->Pages().IsOpen());
  EXPECT_TRUE(host->IsBusy());
  // Searching backwards from position 0 can match only at the very start, so this checks how the
  // text begins.
  EXPECT_EQ(host->Pages().BodyText().rfind("Quillo 隐私政策", 0), 0u);
  AndroidInvoke::desktop::PageScroller* scroller = host->Pages().Scroller();
  // Without text beyond the screen there would be nothing to scroll, and the steps below would
  // prove nothing.
  ASSERT_GT(scroller->maxOffset, 0);  // longer than the screen

  engine::Vec2 from{540, 800};
  // The finger moves 300 pixels up, which pulls the text up with it and increases the offset.
  h.Pull(from, from + engine::Vec2(0, 300), 10);
  EXPECT_GT(scroller->offset, 0);
  // Kept before the jumps below overwrite it; the comparison with 100 at the end shows that the
  // pull moved the text by a real distance.
  const float offset = scroller->offset;
  // A step far beyond the text stops at the last position, and the opposite step stops at 0.
  scroller->ScrollBy(1e6f);
  EXPECT_FLOAT_EQ(scroller->offset, scroller->maxOffset);
  scroller->ScrollBy(-1e6f);
  EXPECT_FLOAT_EQ(scroller->offset, 0);
  EXPECT_GT(offset, 100);

  ASSERT_TRUE(h.Tap("DesktopHost/Canvas/Page/Bar/Close"));
  EXPECT_FALSE(host->Pages().IsOpen());
  host->ShowUserAgreement();
  EXPECT_EQ(host->Pages().BodyText().rfind("Quillo 用户协议", 0), 0u);
  EXPECT_FLOAT_EQ(host->Pages().Scroller()->offset, 0);  // each page opens at its top
}

TEST_F(DesktopHostTest, PlatformNameAndNotchComeFromSettingsAndEventsStayInTheDataFolder) {
  // These are the defaults while neither setting is stored.
  EXPECT_EQ(host->GetPlatformName(), "desktop");
  EXPECT_EQ(host->GetBangHeight(), 0);
  engine::SettingsStore::Get().SetString("HostPlatformName", "oppoAd");
  engine::SettingsStore::Get().SetInt("HostBangHeight", 80);
  // The host came up before the settings were changed, so the values are read at the time of the
  // call. The facade passes them through unchanged.
  EXPECT_EQ(TuvoGame::GetPlatformName(), "oppoAd");
  EXPECT_EQ(TuvoGame::GetBangHeight(), 80);

  // The duration does not fit into 32 bits, so a narrowing on the way to the file would show.
  host->GameLevelEvent("Level_2", 1, int64_t{5'000'000'000}, "u");
  host->OrdinaryEvent("start");
  // One JSON object per line, appended in the order of the events, with the keys in alphabetical
  // order. The text is compared exactly, so a change of format shows here.
  EXPECT_EQ(Read(h.DataDir() / "events.jsonl"),
            "{\"duration\":5000000000,\"event\":\"gameLevel\",\"key\":\"Level_2\",\"status\":1,\"userLevel\":\"u\"}\n"
            "{\"event\":\"ordinary\",\"key\":\"start\"}\n");
}

TEST_F(DesktopHostTest, TheLoginChainIsAnsweredFromTheLocalProfileMadeOnFirstUse) {
  engine::SettingsStore::Get().SetString("HostUserName", "小明");
  TuvoGame::BeginLogin();
  // The login is a chain of requests answered over several frames, so the user is filled only
  // after these have run.
  h.Frames(4);
  AndroidInvoke::TuvoUserManager& user = *TuvoGame::GetUserManger();
  ASSERT_TRUE(user.Uid.has_value());
  EXPECT_EQ(user.ssoid, "desktop-" + *user.Uid);
  EXPECT_EQ(user.userName, "小明");
  EXPECT_TRUE(std::filesystem::exists(h.DataDir() / "profile.json"));
  // A copy, because the user object is reset before the second login.
  const std::string uid = *user.Uid;

  // The next login finds the same account.
  user = AndroidInvoke::TuvoUserManager();
  TuvoGame::BeginLogin();
  h.Frames(4);
  // The user was emptied in between, so the same id can only come from the stored profile.
  EXPECT_EQ(user.Uid, uid);

  // A broken profile is left alone and the login fails as a host's would.
  { std::ofstream(h.DataDir() / "profile.json") << "{\"uid\": 12"; }
  // The temporary stream above is closed at the end of its statement, so the cut-off JSON is on
  // disk before this login reads it.
  TuvoGame::BeginLogin();
  h.Frames(4);
  EXPECT_EQ(host->Toast().Text(), "LoginFailed");
  EXPECT_EQ(h.Count(engine::LogLevel::Error, "DesktopHost login:"), 1);
  // The host does not replace the damaged file with a new account, so what is left of the old one
  // can still be recovered.
  EXPECT_EQ(Read(h.DataDir() / "profile.json"), "{\"uid\": 12");
}

// The desktop services library loaded before the host comes up, as in the game.
class DesktopHostServicesTest : public ::testing::Test {
 protected:
  DesktopHostServicesTest() {
    engine::Screen::SetSize(1080, 2248);
    // The path has to be set before init, which loads the library.
    tuvogame::SdkLibrary::UsePath(QUILLO_DESKTOP_LIBRARY);
    EXPECT_TRUE(tuvogame::SdkLoader::init());
    tuvogame::TuvoCrash::ResetForTests();  // this test's error lines are not crash reports
    // Created after the library is up, so that the host can take over its toasts, vibrations and
    // videos.
    host = h.Scene().CreateObject("Host")->AddComponent<DesktopHost>();
    host->SetVibrate([this](float seconds, float strength) { shakes.emplace_back(seconds, strength); });
  }
  ~DesktopHostServicesTest() override {
    // The registration and the library path are both static and would otherwise carry over into
    // later tests.
    TuvoGame().SetMono(nullptr);
    tuvogame::SdkLibrary::UsePath("");
  }

  quillo::test::GameHarness h{""};
  DesktopHost* host = nullptr;
  std::vector<std::pair<float, float>> shakes;
};

TEST_F(DesktopHostServicesTest, TheLibrarysToastsVibrationsAndVideosComeToTheHostsScreens) {
  tuvogame::TuvoGames::showToast("来自服务库");
  EXPECT_EQ(host->Toast().Text(), "来自服务库");
  EXPECT_TRUE(tuvogame::TuvoGames::hasVibrator());
  tuvogame::TuvoGames::vibrate(250, 0);
  ASSERT_EQ(shakes.size(), 1u);
  // The library counts in milliseconds and the hook in seconds: 250 becomes 0.25. An amplitude of
  // 0 arrives as strength 1.0.
  EXPECT_FLOAT_EQ(shakes[0].first, 0.25f);
  EXPECT_FLOAT_EQ(shakes[0].second, 1.0f);

  std::vector<std::string> answers;
  // Records both stages of an ad in one list: first whether it opened, then, for one that did,
  // whether it earned the reward.
  auto openAd = [&](const std::string& position) {
    tuvogame::TuvoAds::openAd(
        position, [&](bool isSuccess, int) { answers.push_back(isSuccess ? "opened" : "not filled"); },
        [&](bool isReward) { answers.push_back(isReward ? "rewarded" : "not rewarded"); });
  };
  // The host fills only the rewarded video position, which is why the other one is refused below.
  EXPECT_TRUE(tuvogame::TuvoAds::isAdReady("mrvb_video"));
  EXPECT_FALSE(tuvogame::TuvoAds::isAdReady("mrvb_chapin"));
  openAd("mrvb_video");
  EXPECT_TRUE(answers.empty()) << "answered from the frame loop, not inside the request";
  EXPECT_TRUE(host->Video().IsShowing());
  // Readiness follows the host's screen: while a video is showing, no other can be started.
  EXPECT_FALSE(tuvogame::TuvoAds::isAdReady("mrvb_video"));
  openAd("mrvb_video");  // one video at a time
  openAd("mrvb_chapin");
  h.Frames(2);
  // The answers keep the order of the requests. A refused request gets no second answer about a
  // reward.
  EXPECT_EQ(answers, (std::vector<std::string>{"opened", "not filled", "not filled"}));
  // Takes the video past its 3 seconds.
  h.Seconds(3.1f);
  EXPECT_EQ(answers.back(), "rewarded");

  openAd("mrvb_video");
  h.Seconds(1.0f);
  ASSERT_TRUE(h.Tap("DesktopHost/Canvas/Video/Close"));
  h.Frames(2);
  EXPECT_EQ(answers.back(), "not rewarded");
  // Three answers from the first round, then "rewarded", then "opened" and "not rewarded" for the
  // video that was closed early.
  EXPECT_EQ(answers.size(), 6u);

  // Once the host is gone the library answers by itself again.
  h.Scene().Destroy(&host->GetObject());
  // One frame lets the destruction take effect before the library is asked again.
  h.Frames(1);
  answers.clear();
  openAd("mrvb_video");
  // How many frames the library needs for its own answer is not fixed, so the test runs until one
  // arrives.
  EXPECT_TRUE(h.FramesUntil([&] { return !answers.empty(); }));
  EXPECT_EQ(answers, std::vector<std::string>{"not filled"});
}

}  // namespace
