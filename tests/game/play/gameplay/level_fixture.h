#pragma once
// The game scene's gameplay on the fixture scene: the hub and its handlers, real physics, a
// scripted pointer, and the engine's ticks handed to the hub as the entry component does.
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/frame/main_manager.h"
#include "game/play/balloon_handler.h"
#include "game/play/balloons_one_level.h"
#include "game/play/customs_handle.h"
#include "game/play/map_handle.h"
#include "game/play/mouse_pos_handle.h"
#include "game/play/play_hub.h"
#include "game/play/saw_ctl_handler.h"
#include "game/play/saw_tooth.h"
#include "gameplay_fixture.h"
#include "platform/host/tuvo_game.h"
#include "recording_host.h"

namespace proQuillo::test {

class HubTicks : public engine::Component {
 protected:
  void OnPhysicsStep() override { MainManager::Instance().InvokeFixedUpdate(); }
  void OnFrame() override { MainManager::Instance().InvokeUpdate(); }
  void OnLateFrame() override { MainManager::Instance().InvokeLateUpdate(); }
};

// The hub's level side as the game's hub has it: the five handlers made in its order, the
// pointer calls passed to the saw controller, star levels relayed to it. The saw leaving the
// view is counted with the star level the hub would read.
class TestHub : public PlayHub {
 public:
  void Init() {
    Mph.Init();
    CustomsHandle_.Init();
    SC.Init();
    BH.Init();
    MP_.Init();
    Install(this);
  }
  ~TestHub() override { Install(nullptr); }

  void GetMouseDownObj(engine::SceneObject* obj) override { SC.GetMouseDownObj(obj); }
  void GetMouseDown(engine::Vec3 pos) override { SC.GetMouseDown(pos); }
  void GetDragPos(engine::Vec3 pos) override { SC.GetDragPos(pos); }
  void GetMouseUpPos(engine::Vec3 pos) override { SC.GetMouseUpPos(pos); }
  void GetOnLongPress() override { SC.GetOnLongPress(); }
  void GetStarLevel(int star) override { SC.GetStarLevel(star); }
  void OnSawToothBoundOutdary() override { outOfView.push_back(BH.GetCurStarLevel()); }
  CustomsHandle* CH() override { return &CustomsHandle_; }
  MapHandle* MP() override { return &MP_; }
  engine::Vec3 GetSawToothScale() override { return MP_.GetSawToothScale(); }
  bool IsGameStopped() override { return MainManager::Instance().GetGameState() == GameState::Stop; }

  MousePosHandle Mph;
  CustomsHandle CustomsHandle_;
  SawCtlHandler SC;
  BalloonHandler BH;
  MapHandle MP_;
  std::vector<StarLevel> outOfView;  // star level at each report
};

class LevelTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    engine::SettingsStore::Get().SetInt("TogSound", 1);
    engine::SettingsStore::Get().SetInt("TogShake", 1);
    engine::SettingsStore::Get().SetInt("SelectID", 3);
    h.Engine().AddServer<engine::PhysicsServer>();
    h.Pointer();
    ASSERT_TRUE(h.Engine().LoadSceneNow("Gameplay"));
    h.Scene().CreateObject("Ticks")->AddComponent<HubTicks>();
    host = h.Scene().CreateObject("Host")->AddComponent<quillo::test::RecordingHost>();
    AndroidInvoke::TuvoGame().SetMono(host);
    DataManager::Instance().Init();
    MainManager::Instance().Init();
    hub.Init();
    Saw().SetRandom(&random);
    Saw().SetBInPanelMain(true);  // the in-level panel is open
  }

  // The hub's level build, without the panels: map, camera, saw, balloons.
  void BuildLevel(int level) {
    hub.MP_.CreateMap(level);
    engine::Camera::Main()->GetTransform().SetPosition(hub.MP_.GetCameraPos());
    hub.SC.SetLevel(level, false);
    hub.BH.SetLevel(level);
  }

  SawTooth& Saw() { return *hub.SC.m_sawTooth; }
  quillo::test::RecordingHost* host = nullptr;  // the phone's host: vibrations, ads
  engine::Rigidbody& Rig() { return *Saw().m_rig; }
  engine::Vec3 SawPos() { return Saw().m_tran->GetPosition(); }
  // The screen pixel of a world point.
  engine::Vec2 Pixel(engine::Vec3 world) { return engine::Camera::Main()->WorldToScreenPoint(world).xy(); }

  RecordingServices services;
  TestHub hub;
  engine::Random random{12345};
};

inline void ExpectNear(engine::Vec3 a, engine::Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace proQuillo::test
