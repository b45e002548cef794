#pragma once
// The whole game on its real scene, headless, with the phone's host recording what the game
// asks of it, and the steps a player takes: reach the lobby, begin, throw.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/settings_store.h"
#include "game/data/data_manager.h"
#include "game/frame/main_manager.h"
#include "game/play/balloon_handler.h"
#include "game/play/customs_handle.h"
#include "game/play/saw_ctl_handler.h"
#include "game/play/saw_tooth.h"
#include "game/ui/ui_manager.h"
#include "game_harness.h"
#include "platform/host/tuvo_game.h"
#include "recording_host.h"

namespace quillo::test {

using proQuillo::MainManager;
using proQuillo::SawToothState;
using proQuillo::UIManager;

inline bool Open(const std::string& panel) { return UIManager::Instance().IsOpen("proQuillo." + panel); }
inline std::string Path(const std::string& panel, const std::string& widget) {
  return "Canvas/Normal/" + panel + "(Clone)/Panel/" + widget;
}

class GameRunTest : public ::testing::Test {
 protected:
  // The phone's host, recording what the game asks of it.
  GameRunTest() {
    host = h.Scene().CreateObject("Host")->AddComponent<RecordingHost>();
    AndroidInvoke::TuvoGame().SetMono(host);
  }
  ~GameRunTest() override { AndroidInvoke::TuvoGame().SetMono(nullptr); }

  // Start-up and the loading panel's two seconds; optionally from a saved level.
  void ReachLobby(int savedLevel = -1) {
    if (savedLevel >= 0) {
      engine::SettingsStore::Get().SetInt("MyBest", 1);  // not a first run
      engine::SettingsStore::Get().SetInt("SelectID", 1);
      engine::SettingsStore::Get().SetString("SkinLockState", "100000000");
      engine::SettingsStore::Get().SetInt("CurLevel", savedLevel);
    }
    h.Frames(1);
    h.Seconds(2.2f);
    ASSERT_TRUE(Open("PanelEnter"));
  }
  void Begin() {
    ASSERT_TRUE(h.Tap(Path("PanelEnter", "BtnBegin")));
    ASSERT_TRUE(Open("PanelMain"));
  }
  proQuillo::SawTooth& Saw() { return *MainManager::Instance().SC->m_sawTooth; }
  // A throw as a player makes it: press in open sky above the saw and drag the saw to pull
  // (world units from its rest; 200 pixels a unit).
  void Throw(engine::Vec2 pull) {
    engine::Vec2 from = h.ScreenOf(Saw().m_vecInitPos) + engine::Vec2(0, 250);
    h.Pull(from, from + pull * 200.0f, 12);
  }
  void FramesUntil(const std::function<bool()>& done, float maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60) && !done(); ++i) h.Frames(1);
  }

  GameHarness h;
  RecordingHost* host = nullptr;
};

}  // namespace quillo::test
