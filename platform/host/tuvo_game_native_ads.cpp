// The facade's second rewarded-video route: the native SDK's ad service (TuvoAds) with the
// game's position names, a toast when no ad comes, and the reward when the ad closes rewarded.
// A native library that is missing makes the request fail, logged.
#include "engine/core/log.h"
#include "platform/host/const.h"
#include "platform/host/tuvo_game.h"
#include "platform/native/sdk_library.h"
#include "platform/native/tuvo_ads.h"
#include "platform/native/tuvo_games.h"

namespace AndroidInvoke {

namespace {

void Toast(const std::string& text) {
  try {
    tuvogame::TuvoGames::showToast(text);
  } catch (const tuvogame::NotSupportedException& e) {
    engine::Log::Warning(std::string("TuvoGame toast: ") + e.what());
  }
}

// The toast when the ad service has no ad to show.
tuvogame::TuvoAds::OpenAdResultCallback ToastWithoutAd(std::string text) {
  return [text = std::move(text)](bool isSuccess, int) {
    if (!isSuccess) Toast(text);
  };
}

// The reward when the ad closes rewarded.
tuvogame::TuvoAds::OnAdClosedCallback RewardWhenRewarded(std::function<void()> action) {
  return [action = std::move(action)](bool isReward) {
    if (isReward && action) action();
  };
}

}  // namespace

void TuvoGame::OpenMaiLiangAd(std::function<void()> action) {
  try {
    tuvogame::TuvoAds::openAd(Const::Instance().RewardVideo(), ToastWithoutAd("暂无视频广告，请稍后再试"),
                              RewardWhenRewarded(std::move(action)));
  } catch (const tuvogame::NotSupportedException& e) {
    engine::Log::Warning(std::string("TuvoGame __OpenMaiLiangAd ") + e.what());
  }
}

void TuvoGame::OpenMaiLiangAdExpress(int percentWidth, int percentHeight, int percentLeft, int percentTop,
                                     std::function<void()> action) {
  try {
    tuvogame::TuvoAds::openExpressAd(Const::Instance().Express(), percentWidth, percentHeight, percentLeft, percentTop,
                                     ToastWithoutAd("加载广告失败"), RewardWhenRewarded(std::move(action)));
  } catch (const tuvogame::NotSupportedException& e) {
    engine::Log::Warning(std::string("TuvoGame __OpenMaiLiangAdExpress ") + e.what());
  }
}

}  // namespace AndroidInvoke
