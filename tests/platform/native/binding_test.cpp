// The binding against a stand-in library that records what it is handed: keyed ad
// callbacks, slot callbacks, records read from library memory and handed back, string maps
// released, buffers of the right capacity, worker results on the main thread, and the
// not-supported error of a function the library lacks.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <thread>

#include "harness.h"
#include "platform/host/tuvo_game.h"
#include "platform/native/game_preferences.h"
#include "platform/native/game_rank.h"
#include "platform/native/sdk_library.h"
#include "platform/native/tuvo_account.h"
#include "platform/native/tuvo_ads.h"
#include "platform/native/tuvo_analytics.h"
#include "platform/native/tuvo_games.h"
#include "platform/native/tuvo_share.h"
#include "platform/native/tuvo_thread.h"
#include "probe/probe_controls.h"

namespace {

using namespace tuvogame;

// Points the binding at the probe library and opens the same library itself. The loader maps it
// once, so the state read through probe is the state that the binding's calls write. Tests then
// play the library's side by invoking the function pointers recorded there.
class BindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SdkLibrary::UsePath(QUILLO_PROBE_LIBRARY);
    void* handle = dlopen(QUILLO_PROBE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    // probe_state returns a pointer to the library's own record. It is overwritten in SetUp
    // because it lives as long as the library, not as long as one test.
    probe = reinterpret_cast<ProbeState* (*)()>(dlsym(handle, "probe_state"))();
    *probe = ProbeState{};
    TuvoThread::init();
  }
  quillo::test::Harness h;
  // Points into the library's memory; the fixture does not own it.
  ProbeState* probe = nullptr;
};

// Two requests are answered out of order to show that the key alone decides who is called. Result
// and close are separate one-time callbacks of a key: each works once, whichever comes first.
TEST_F(BindingTest, KeyedAdCallbacksReachOnlyTheirRequestAndOnlyOnce) {
  std::vector<std::string> got;
  TuvoAds::openAd("mrvb_video", [&](bool ok, int ecpm) { got.push_back("r1 " + std::to_string(ok) + " " + std::to_string(ecpm)); },
                  [&](bool reward) { got.push_back("c1 " + std::to_string(reward)); });
  TuvoAds::openExpressAd("express", 10, 20, 30, 40, [&](bool ok, int) { got.push_back("r2 " + std::to_string(ok)); },
                         [&](bool reward) { got.push_back("c2 " + std::to_string(reward)); });
  ASSERT_EQ(probe->adKeys.size(), 2u);
  int first = probe->adKeys[0], second = probe->adKeys[1];
  // Keys start at 1 or above and go up by one per request; the exact first value depends on the
  // requests made earlier in the process.
  EXPECT_GE(first, 1);
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(probe->lastAdName, "express");
  EXPECT_EQ(probe->expressArgs, (std::array<int, 4>{10, 20, 30, 40}));

  probe->adResult(1, 77, second);
  probe->adResult(0, 0, second);      // a second answer for the same key is ignored
  probe->adResult(1, 5, second + 9);  // a key nobody asked for is ignored
  // The first request is closed before its result arrives. The close must not throw away the
  // result callback, so "r1 0 3" still follows "c1 1".
  probe->adClosed(1, first);
  probe->adResult(0, 3, first);
  EXPECT_EQ(got, (std::vector<std::string>{"r2 1", "c1 1", "r1 0 3"}));
}

TEST_F(BindingTest, AdPositionParamIntParsesDecimalsOrGivesTheDefault) {
  struct Case {
    // The whole text must be a number that fits an int, with blanks around it allowed: " 13 "
    // gives 13, while "12abc", "3.5" and the too large 99999999999 fall back to 99.
    const char* text;
    int expected;
  } cases[] = {{"42", 42}, {"-7", -7}, {" 13 ", 13}, {"", 99}, {"12abc", 99}, {"99999999999", 99}, {"3.5", 99}};
  for (const Case& c : cases) {
    probe->adParam = c.text;
    EXPECT_EQ(TuvoAds::getAdPositionParamInt("video", "limit", 99), c.expected) << "'" << c.text << "'";
  }
}

// Each event is fired more often than a one-shot slot allows. Splash and audit answer the first
// time only, so audit keeps 5 and ignores 6, while the foreground listener counts both.
TEST_F(BindingTest, SlotsOneShotAreClearedLastingStayAndANewRequestReplacesThePending) {
  int splash = 0, foreground = 0, firstJump = 0, secondJump = 0, audit = -1;
  TuvoGames::onSplashScreenFinish([&] { ++splash; });
  TuvoGames::setOnBecameForegroundListener([&] { ++foreground; });
  TuvoGames::jumpMarket([&] { ++firstJump; });
  // There is one slot for the market jump, so this call takes the place of the first callback,
  // which is never run.
  TuvoGames::jumpMarket([&] { ++secondJump; }, 2);
  TuvoGames::checkAuditing([&](int result) { audit = result; });
  probe->splash();
  probe->splash();
  probe->foreground();
  probe->foreground();
  probe->jumpReturn();
  probe->auditing(5);
  probe->auditing(6);
  EXPECT_EQ(splash, 1);
  EXPECT_EQ(foreground, 2);
  EXPECT_EQ(firstJump, 0);
  EXPECT_EQ(secondJump, 1);
  EXPECT_EQ(audit, 5);
}

TEST_F(BindingTest, TextsComeThroughBuffersOfTheirCapacityAndIconPathsBecomeFileUrls) {
  EXPECT_EQ(TuvoGames::getDeviceUserId(), "probe-user");
  probe->iconPath = "";
  EXPECT_EQ(TuvoGames::getWhShareIconPath(), "");
  probe->iconPath = "data/icon.png";
  EXPECT_EQ(TuvoGames::getWhShareIconPath(), "file:///data/icon.png");
  // One entry per text fetched so far, in order: 1024 for the device user id, then 128 for each of
  // the two icon paths.
  EXPECT_EQ(probe->bufferSizes, (std::vector<int>{1024, 128, 128}));

  // Only a positive id stands for an app. Zero and negative ids both give null.
  probe->promoteId = 0;
  EXPECT_EQ(TuvoGames::fetchPromoteAppData("top"), nullptr);
  probe->promoteId = -3;
  EXPECT_EQ(TuvoGames::fetchPromoteAppData("top"), nullptr);
  probe->promoteId = 8;
  auto app = TuvoGames::fetchPromoteAppData("top");
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->id, 8);
  EXPECT_EQ(app->getIconPath(), "file:///data/icon.png");

  Rect insets = TuvoGames::getSafeInsets();
  EXPECT_EQ((std::array<float, 4>{insets.left, insets.top, insets.right, insets.bottom}), (std::array<float, 4>{1, 2, 3, 4}));
  EXPECT_EQ(GamePreferences::getString("name", "anon"), "name=anon");
}

TEST_F(BindingTest, RankListAndOwnRecordAreReadFromLibraryMemoryAndHandedBack) {
  probe->rankCount = 0;
  // No entries means no value at all, not an empty list, and there is then nothing to hand back to
  // the library.
  EXPECT_FALSE(GameRank::getRankInfo("m", "all").has_value());
  EXPECT_TRUE(probe->rankCleanups.empty());

  probe->rankCount = 3;
  auto list = GameRank::getRankInfo("m", "all");
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->size(), 3u);
  const RankItem& third = (*list)[2];
  EXPECT_EQ(third.rankId, 3);
  EXPECT_EQ(third.userId, "u3");
  EXPECT_EQ(third.userName, "name3");
  EXPECT_EQ(third.sex, 0);
  EXPECT_EQ(third.headImgUrl, "http://img/3");
  EXPECT_EQ(third.score, "300");
  EXPECT_EQ((*list)[1].sex, 1);
  // The list is handed back once as a whole, not once per item.
  ASSERT_EQ(probe->rankCleanups.size(), 1u);

  UserInfo self = GameRank::getSelfInfo("m");
  EXPECT_EQ(self.userId, "me");
  EXPECT_EQ(self.userName, "Player");
  EXPECT_EQ(self.sex, 1);
  EXPECT_EQ(self.headImgUrl, "http://img/me");
  EXPECT_EQ(self.score_week, "12");
  EXPECT_EQ(self.score_all, "340");
  EXPECT_EQ(probe->userCleanups.size(), 1u);
}

TEST_F(BindingTest, StringMapsCarryThePairsAndAreReleasedAfterTheirCall) {
  GameRank::setDefaultUserInfo("m", UserInfo{"id", "Ann", 2, "http://a", "", ""});
  EXPECT_EQ(probe->mapUser, "m");
  // The pairs hold just the name, sex and image, with the sex as text. The user id and the empty
  // scores are not sent.
  EXPECT_EQ(probe->mapPairs, (std::vector<std::pair<std::string, std::string>>{
                                 {"user_name", "Ann"}, {"user_sex", "2"}, {"user_image", "http://a"}}));
  ASSERT_EQ(probe->mapCleanups.size(), 1u);
  // The map released must be the very one the call received, not merely some map.
  EXPECT_EQ(probe->mapCleanups[0], probe->mapPassed);
}

TEST_F(BindingTest, BlockingCallsRunOnAWorkerAndAnswerOnTheMainThread) {
  std::vector<std::pair<int, std::thread::id>> answers;
  GameRank::submitRankScore("m", "250", [&](int ret) { answers.emplace_back(ret, std::this_thread::get_id()); });
  // The worker's result is delivered by a frame, so the test has to keep running frames until it
  // shows up.
  ASSERT_TRUE(h.FramesUntil([&] { return !answers.empty(); }));
  EXPECT_EQ(answers[0].first, 250);
  EXPECT_EQ(answers[0].second, std::this_thread::get_id());
  ASSERT_EQ(probe->syncThreads.size(), 1u);
  // The library recorded the thread of the blocking call; it must differ from the thread that got
  // the answer.
  EXPECT_NE(probe->syncThreads[0], std::this_thread::get_id());
}

TEST_F(BindingTest, SharesAnswerTheirOwnCallerAndLoginListenersAreClearedAfterUse) {
  std::vector<std::string> shares;
  TuvoShare::quickShare([&](ShareResponse r) { shares.push_back("a" + std::to_string(int(r.shareResult)) + r.reason); });
  TuvoShare::quickShare([&](ShareResponse r) { shares.push_back("b" + std::to_string(int(r.shareResult)) + r.reason); });
  // Without a callback the library must be handed a null pointer, as checked below, not a wrapper
  // around nothing.
  TuvoShare::quickShare(nullptr);
  ASSERT_EQ(probe->shares.size(), 3u);
  EXPECT_EQ(probe->shares[2], nullptr);
  probe->shares[0](0, "ok");
  probe->shares[1](2, "no");
  EXPECT_EQ(shares, (std::vector<std::string>{"a0ok", "b2no"}));

  std::vector<std::string> login;
  // Success and failure listeners are cleared separately. The first result 0 uses up the success
  // listener, so token "again" is dropped, but the failure listener is still there for the later
  // result 1.
  TuvoAccount::login("wx", [&](LoginInfo i) { login.push_back(i.token + "/" + i.openId + "/" + std::to_string(i.timestamp)); },
                     [&](const std::string& reason) { login.push_back("fail " + reason); });
  probe->login(0, "", 17, "tok", "oid");
  probe->login(0, "", 18, "again", "x");  // the success listener is gone
  probe->login(7, "odd", 0, "", "");      // other results do nothing
  probe->login(1, "denied", 0, "", "");
  EXPECT_EQ(login, (std::vector<std::string>{"tok/oid/17", "fail denied"}));
}

TEST_F(BindingTest, AFunctionTheLibraryLacksFailsWithItsNameAndNothingIsLeftPending) {
  try {
    TuvoGames::getModel();
    FAIL() << "no error";
  } catch (const NotSupportedException& e) {
    EXPECT_STREQ(e.what(), "Unable to find method for p/invoke: 'Tuvogame_Games_getModel'");
  }
  EXPECT_THROW(TuvoAds::openAd("x"), NotSupportedException);
  // The attributes are turned into a library map before the missing function is looked up, so the
  // exception passes through while that map is held.
  EXPECT_THROW(TuvoAnalytics::eventNum("e", TuvoAnalytics::Attributes{{"k", "v"}}), NotSupportedException);
  // The map made for the failed call was released all the same.
  EXPECT_EQ(probe->mapCleanups.size(), 1u);
}

}  // namespace

namespace AndroidInvoke {
// The facade's native ad routes are private: the test reaches them as a friend.
struct TuvoGameNativeRoutes {
  static void OpenMaiLiangAd(std::function<void()> action) { TuvoGame::OpenMaiLiangAd(std::move(action)); }
  static void OpenMaiLiangAdExpress(int w, int h, int l, int t, std::function<void()> action) {
    TuvoGame::OpenMaiLiangAdExpress(w, h, l, t, std::move(action));
  }
};
}  // namespace AndroidInvoke

namespace {

// Walks both routes through result and close. The reward depends on the close alone: the video
// request first fails with a toast and still rewards on a rewarded close, while the express
// request loads well and gives nothing when closed without the reward.
TEST_F(BindingTest, TheFacadesNativeAdRoutesToastWithoutAnAdAndRewardOnARewardedClose) {
  using Routes = AndroidInvoke::TuvoGameNativeRoutes;
  int rewards = 0;
  Routes::OpenMaiLiangAd([&] { ++rewards; });
  EXPECT_EQ(probe->lastAdName, "mrvb_video");
  int video = probe->adKeys.back();
  probe->adResult(0, 0, video);
  EXPECT_EQ(probe->toasts, (std::vector<std::string>{"暂无视频广告，请稍后再试"}));
  probe->adClosed(1, video);
  EXPECT_EQ(rewards, 1);

  Routes::OpenMaiLiangAdExpress(50, 20, 5, 70, [&] { ++rewards; });
  EXPECT_EQ(probe->lastAdName, "express");
  // The four numbers reach the library in the order they were passed.
  EXPECT_EQ(probe->expressArgs, (std::array<int, 4>{50, 20, 5, 70}));
  int express = probe->adKeys.back();
  probe->adResult(1, 9, express);
  probe->adClosed(0, express);  // closed without the reward
  EXPECT_EQ(rewards, 1);
  // This key already had its result, so the failure is ignored and the toast count stays at the
  // one from the video route.
  probe->adResult(0, 0, express);  // the key is spent
  EXPECT_EQ(probe->toasts.size(), 1u);

  // A null action must survive both callbacks. The failed load still shows a toast, with a text of
  // its own that differs from the video route's.
  Routes::OpenMaiLiangAdExpress(1, 2, 3, 4, nullptr);
  probe->adResult(0, 0, probe->adKeys.back());
  probe->adClosed(1, probe->adKeys.back());  // no action: nothing to call
  EXPECT_EQ(probe->toasts.back(), "加载广告失败");
}

}  // namespace
