/*
 * Runs one countdown at a time and reports its end once through the callback given to Start. That
 * callback is also the state: a video counts as showing while answer_ is set, so Start must be
 * given a real function. Tick at zero and the close button both end in Finish, with different
 * answers.
 */
#include "platform/host/desktop/video_overlay.h"

#include <cmath>

#include "platform/host/desktop/host_ui.h"

namespace AndroidInvoke::desktop {

void VideoOverlay::Build(engine::SceneObject& canvas) {
  engine::SceneObject* root = Box(canvas, "Video", Fill(), {0.02f, 0.02f, 0.05f, 0.92f}, true);
  Label(*root, "Title", "激励视频  Rewarded video", 64, engine::Color::White(), engine::TextAnchor::MiddleCenter,
        {{0, 1}, {1, 1}, {0, 200}, {0, -300}});
  countdown_ = Label(*root, "Countdown", "", 240, engine::Color::White());
  Label(*root, "Hint", "看完视频即可获得奖励  Watch to the end for the reward", 40, {0.8f, 0.8f, 0.8f, 1},
        engine::TextAnchor::MiddleCenter, {{0, 0}, {1, 0}, {0, 160}, {0, 400}});
  ButtonBox(*root, "Close", "X", {{1, 1}, {1, 1}, {140, 140}, {-110, -110}}, [this] { Close(); });
  root->SetActive(false);
  root_ = root;
}

bool VideoOverlay::Start(float seconds, std::function<void(const std::string&)> answer) {
  if (IsShowing() || !root_) return false;
  answer_ = std::move(answer);
  remaining_ = seconds;
  ShowRemaining();
  root_->SetActive(true);
  return true;
}

void VideoOverlay::Tick(float unscaledDelta) {
  if (!IsShowing()) return;
  remaining_ -= unscaledDelta;
  if (remaining_ <= 0) {
    Finish("success");
    return;
  }
  ShowRemaining();
}

void VideoOverlay::Close() {
  if (IsShowing()) Finish("closed");
}

void VideoOverlay::ShowRemaining() {
  // Rounds up, so 2.1 seconds left reads 3 and the last second reads 1.
  if (countdown_) countdown_->SetText(std::to_string(static_cast<int>(std::ceil(std::max(remaining_, 0.0f)))));
}

void VideoOverlay::Finish(const std::string& answer) {
  // The callback is moved out and the screen hidden before the call, so the callback may itself
  // start the next video. A moved-from function has no certain state, hence the explicit reset.
  auto done = std::move(answer_);
  answer_ = nullptr;
  if (root_) root_->SetActive(false);
  done(answer);
}

}  // namespace AndroidInvoke::desktop
