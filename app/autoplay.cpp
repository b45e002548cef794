#include "app/autoplay.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "game/data/data_manager.h"
#include "game/frame/main_manager.h"
#include "game/play/balloon_handler.h"
#include "game/play/customs_handle.h"
#include "game/play/saw_ctl_handler.h"
#include "game/play/saw_tooth.h"
#include "game/ui/ui_manager.h"
#include "platform/host/desktop/desktop_host.h"
#include "platform/host/tuvo_game.h"

namespace quillo {
namespace {

using proQuillo::UIManager;

constexpr float kScreenTimeout = 30;  // seconds of game time a screen may take to come
constexpr float kPixelsPerUnit = 200;  // a drag of 200 pixels pulls the saw one world unit
constexpr float kLongPressHold = 0.2f;  // a hold this long outside the panels is a long press
constexpr float kFramesPerSecond = 60;  // the game's frame rate, which the script counts in
constexpr int kDoubleEvery = 5;         // every fifth win takes the double payout's video
constexpr int kSkipAfterFailures = 2;   // a level failed this often in a row is skipped by video

// No host screen (video, interstitial, splash, page) is in the way of the panels.
bool HostFree() {
  auto* desktop = dynamic_cast<AndroidInvoke::DesktopHost*>(AndroidInvoke::TuvoGame::GetManager());
  return !desktop || !desktop->IsBusy();
}

bool Open(const char* panel) { return UIManager::Instance().IsOpen(panel); }

// Waits until the condition holds or the time is up; the result says which.
struct Deadline {
  double until;
  explicit Deadline(float seconds) : until(engine::Time::Now() + seconds) {}
  bool Passed() const { return engine::Time::Now() > until; }
};

}  // namespace

std::map<int, AutoplayThrow> ReadAutoplayThrows(const std::filesystem::path& layouts, std::string& error) {
  std::map<int, AutoplayThrow> throws;
  std::ifstream in(layouts);
  if (!in) {
    error = "cannot read " + layouts.string();
    return throws;
  }
  try {
    nlohmann::json j = nlohmann::json::parse(in, nullptr, true, true);
    for (const auto& m : j.at("maps")) {
      AutoplayThrow t;
      t.pull = {m.at("pull").at(0).get<float>(), m.at("pull").at(1).get<float>()};
      if (m.contains("longPress")) t.longPress = m["longPress"].get<float>();
      throws[m.at("map").get<int>()] = t;
    }
  } catch (const std::exception& e) {
    error = layouts.string() + ": " + e.what();
    throws.clear();
  }
  return throws;
}

Autoplay::Autoplay(int levels, std::map<int, AutoplayThrow> throws, engine::ScriptedPointer* pointer)
    : levels_(levels), throws_(std::move(throws)), pointer_(pointer) {}

void Autoplay::OnCreate() {
  subscription_ = engine::Log::Subscribe([this](const std::string&, const std::string&, engine::LogLevel level) {
    if (level == engine::LogLevel::Error || level == engine::LogLevel::Exception || level == engine::LogLevel::Assert)
      ++errors_;
  });
  StartRoutine(Play());
}

void Autoplay::OnDestroy() { engine::Log::Unsubscribe(subscription_); }

bool Autoplay::Fail(const std::string& why) {
  std::fprintf(stderr, "autoplay: %s\n", why.c_str());
  failed_ = true;
  GetScene()->GetEngine()->Quit();
  return false;
}

bool Autoplay::Tap(const std::string& path) {
  engine::SceneObject* o = GetScene()->Find(path);
  engine::Vec2 at;
  if (!o || !engine::ScreenCentreOf(o->GetTransform(), at)) return Fail("no button " + path);
  int f = pointer_->Frame() + 1;
  pointer_->Press(f, at).Release(f + 2);
  return true;
}

engine::Routine Autoplay::Throw(int map) {
  auto it = throws_.find(map);
  if (it == throws_.end()) {
    Fail("no checked throw for Map" + std::to_string(map));
    co_return;
  }
  const AutoplayThrow& t = it->second;
  proQuillo::SawTooth& saw = *proQuillo::MainManager::Instance().SC->m_sawTooth;
  engine::Camera* camera = engine::Camera::Main();
  engine::Vec3 rest = camera->WorldToScreenPoint(saw.m_vecInitPos);
  // A pull from open sky above the saw: the drag moves the saw the same way, pixel for pixel.
  engine::Vec2 from{rest.x, rest.y + 250};
  engine::Vec2 to = from + t.pull * kPixelsPerUnit;
  int f = pointer_->Frame() + 1;
  int release = f + 14;
  pointer_->Press(f, from).Drag(f + 1, f + 12, to).Release(release);
  int last = release;
  if (t.longPress) {
    // A long press acts once the hold has lasted kLongPressHold; the throw's time is when it
    // should act, counted from the release.
    int acts = release + static_cast<int>(std::lround(*t.longPress * kFramesPerSecond));
    int press = acts - static_cast<int>(std::lround(kLongPressHold * kFramesPerSecond)) - 1;
    last = acts + 6;
    pointer_->Press(press, from).Release(last);
  }
  co_await engine::WaitUntil{[this, last] { return pointer_->Frame() >= last; }};
}

engine::Routine Autoplay::Play() {
  auto& hub = proQuillo::MainManager::Instance();
  int threeStars = 0, failures = 0;
  {
    Deadline d(kScreenTimeout);
    co_await engine::WaitUntil{[&] { return Open("proQuillo.PanelEnter") || d.Passed(); }};
    if (d.Passed()) co_return (void)Fail("the lobby did not open");
  }
  co_await engine::WaitSeconds{0.5f};  // laid out and settled, as a player would see it
  co_await engine::WaitUntil{HostFree};
  if (!Tap("Canvas/Normal/PanelEnter(Clone)/Panel/BtnBegin")) co_return;
  int wins = 0, failedInARow = 0;
  for (int played = 0; played < levels_; ++played) {
    {
      Deadline d(kScreenTimeout);
      co_await engine::WaitUntil{[&] {
        return (Open("proQuillo.PanelMain") && hub.SC && hub.SC->m_sawTooth &&
                hub.SC->m_sawTooth->m_curState == proQuillo::SawToothState::Init && !Open("proQuillo.PanelSuccess") &&
                !Open("proQuillo.PanelFaild")) ||
               d.Passed();
      }};
      if (d.Passed()) co_return (void)Fail("level " + std::to_string(played + 1) + " did not start");
    }
    co_await engine::WaitSeconds{0.3f};
    co_await engine::WaitUntil{HostFree};
    int level = hub.CH->CurLevel;
    int map = proQuillo::DataManager::Instance().GetParameter1() + 1;
    if (failedInARow >= kSkipAfterFailures) {
      // Watched to the end, the skip video builds the next level.
      failedInARow = 0;
      if (!Tap("Canvas/Normal/PanelMain(Clone)/Panel/Head/BtnSkip")) co_return;
      co_await engine::WaitSeconds{0.2f};
      co_await engine::WaitUntil{HostFree};
      co_await engine::WaitSeconds{0.3f};
      std::printf("skip: level=%d now level=%d\n", level, hub.CH->CurLevel);
      continue;
    }
    co_await Throw(map);
    if (failed_) co_return;
    {
      Deadline d(kScreenTimeout);
      co_await engine::WaitUntil{[&] { return Open("proQuillo.PanelSuccess") || Open("proQuillo.PanelFaild") || d.Passed(); }};
      if (d.Passed()) co_return (void)Fail("level " + std::to_string(level + 1) + " did not end (the saw stayed in view)");
    }
    int stars = static_cast<int>(hub.BH->GetCurStarLevel());
    if (Open("proQuillo.PanelSuccess")) {
      if (stars == 3) ++threeStars;
      failedInARow = 0;
      co_await engine::WaitSeconds{3.2f};  // the go button comes after three seconds
      co_await engine::WaitUntil{HostFree};
      if (++wins % kDoubleEvery == 0) {
        // The double payout: the slider's coins once the video has been watched.
        const int before = proQuillo::DataManager::Instance().GetGold();
        if (!Tap("Canvas/Normal/PanelSuccess(Clone)/Panel/BtnDoubble")) co_return;
        co_await engine::WaitSeconds{0.2f};
        co_await engine::WaitUntil{HostFree};
        co_await engine::WaitSeconds{0.3f};
        std::printf("double: level=%d +%d coins\n", level, proQuillo::DataManager::Instance().GetGold() - before);
      } else if (!Tap("Canvas/Normal/PanelSuccess(Clone)/Panel/BtnGo")) {
        co_return;
      }
    } else {
      ++failures;
      ++failedInARow;
      co_await engine::WaitSeconds{0.5f};
      co_await engine::WaitUntil{HostFree};
      if (!Tap("Canvas/Normal/PanelFaild(Clone)/Panel/BtnAgain")) co_return;
    }
    co_await engine::WaitSeconds{0.2f};
    std::printf("level=%d map=%d stars=%d coins=%d\n", level, map, stars < 0 ? 0 : stars,
                proQuillo::DataManager::Instance().GetGold());
    std::fflush(stdout);
    played_ = played + 1;
  }
  finished_ = true;
  std::printf("autoplay: %d levels, %d with three stars, %d failed, coins=%d, errors logged=%d\n", levels_, threeStars,
              failures, proQuillo::DataManager::Instance().GetGold(), errors_);
  GetScene()->GetEngine()->Quit();
}

}  // namespace quillo
