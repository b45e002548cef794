#pragma once
// The game's unscaled delayed call as the frame loop runs it: due calls run in a frame hook.
// Install it with AndroidInvoke::TuvoGame::SetDelayCallUnScale for facade tests without the game.
#include <functional>
#include <thread>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/time.h"

namespace quillo::test {

class UnscaledDelays : public engine::Component {
 public:
  struct Pending {
    double due;
    std::function<void()> action;
  };
  std::vector<Pending> pending;
  std::vector<std::thread::id> scheduledOn;
  std::vector<float> requestedSeconds;

  void Schedule(float seconds, std::function<void()> action) {
    scheduledOn.push_back(std::this_thread::get_id());
    requestedSeconds.push_back(seconds);
    pending.push_back({engine::Time::UnscaledNow() + seconds, std::move(action)});
  }

 protected:
  void OnFrame() override {
    auto due = std::move(pending);
    pending.clear();
    for (auto& p : due) {
      if (engine::Time::UnscaledNow() + 1e-9 >= p.due) p.action();
      else pending.push_back(std::move(p));
    }
  }
};

}  // namespace quillo::test
