/*
 * Stands in for the Android bridge: most requests leave a line of text in calls, which a test
 * counts or compares. A rewarded video is also held back in videos, and the game gets its answer
 * only when the test calls FinishVideo. The fields platform and banner are answers the test may
 * change at any time.
 */
#pragma once
// The phone's host as the game meets it: every request recorded; rewarded videos kept until
// the test answers them. Install it with AndroidInvoke::TuvoGame().SetMono(host).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "platform/host/android_bridge.h"

namespace quillo::test {

class RecordingHost : public engine::Component, public AndroidInvoke::AndroidBridge {
 public:
  // In order of arrival. Some entries carry their arguments after a space, so Count has to be
  // given the whole text, as in "OpenAdNativeBanner 50".
  std::vector<std::string> calls;
  // Callbacks still waiting for an answer, oldest first.
  std::vector<std::function<void(const std::string&)>> videos;
  std::string platform = "desktop";
  bool banner = true;

  int Count(const std::string& call) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise; only whole entries match.
    for (const auto& c : calls) n += c == call;
    return n;
  }
  // Answers the oldest pending video as watched to the end.
  void FinishVideo() {
    // On failure this returns from the function, so front is not called on an empty vector.
    ASSERT_FALSE(videos.empty());
    // Taken out of the list before it is called, because the callback may open another video and
    // so change the vector while it runs.
    auto answer = videos.front();
    videos.erase(videos.begin());
    answer("success");
  }

  void OpenAd(std::function<void(const std::string&)> action) override {
    calls.push_back("OpenAd");
    videos.push_back(std::move(action));
  }
  // Empty overrides like this one leave no entry in calls.
  void OpenAdBanner() override {}
  void OpenAdNativeBanner(int h) override { calls.push_back("OpenAdNativeBanner " + std::to_string(h)); }
  void CloseAdBanner() override {}
  void OpenAdInters() override { calls.push_back("OpenAdInters"); }
  void OpenAdNativeInters() override {}
  void OpenAdSplash() override {}
  void OpenAdExpress(int t, int l, int w, int h) override {
    // The order is t, l, w, h, so OpenAdExpress(1, 2, 3, 4) is recorded as "OpenAdExpress
    // 1,2,3,4".
    calls.push_back("OpenAdExpress " + std::to_string(t) + "," + std::to_string(l) + "," + std::to_string(w) + "," +
                    std::to_string(h));
  }
  void OpenAdExpressV2(int, int, int, int) override {}
  void ClostExpressAd() override { calls.push_back("ClostExpressAd"); }
  // The text is not kept, so a test can only count toasts.
  void ShowToast(const std::string&) override { calls.push_back("ShowToast"); }
  void Shock(int, int) override { calls.push_back("Shock"); }
  bool IsAdReady() override { return true; }
  bool BannerStatus() override { return banner; }
  // Neither callback is invoked here or in the three calls below, so a login stays unanswered.
  void DoLogin(AndroidInvoke::LoginSuccess, AndroidInvoke::LoginFailure) override {}
  void DoGetTokenAndSsoid(AndroidInvoke::LoginSuccess, AndroidInvoke::LoginFailure) override {}
  void DoGetUserInfo(AndroidInvoke::LoginSuccess, AndroidInvoke::LoginFailure) override {}
  void DoExit(AndroidInvoke::LoginSuccess, AndroidInvoke::LoginFailure) override {}
  void JumpLeisureSubject() override { calls.push_back("JumpLeisureSubject"); }
  void ShowPrivacyPolicy() override { calls.push_back("ShowPrivacyPolicy"); }
  void ShowUserAgreement() override { calls.push_back("ShowUserAgreement"); }
  std::string GetPlatformName() override { return platform; }
  void GameLevelEvent(const std::string&, int, int64_t, const std::string&) override {}
  void OrdinaryEvent(const std::string&) override {}
  int GetBangHeight() override { return 0; }
};

}  // namespace quillo::test
