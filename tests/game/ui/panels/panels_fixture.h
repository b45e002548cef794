#pragma once
// The panels on the real panel templates of the game's content folder, headless: a panel
// canvas of 1080 x 2248 with its "Normal" and "Tips" layers, the hub ticking each frame, the
// tools services on silent audio and tweens, the data store on a real settings store seeded
// as on a first run, and a host bridge that records what the panels ask of the phone and
// holds rewarded videos until the test answers them. Widgets are pressed with the scripted
// pointer at their place on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/render/render_components.h"
#include "engine/core/settings_store.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/data/data_manager.h"
#include "game/frame/main_manager.h"
#include "game/play/customs_handle.h"
#include "game/play/gameplay_components.h"
#include "game/play/tools_manager.h"
#include "game/ui/level_panels.h"
#include "game/ui/slider_ping_pong.h"
#include "game/ui/ui_components.h"
#include "game/ui/ui_manager.h"
#include "harness.h"
#include "platform/host/tuvo_game.h"
#include "recording_host.h"

namespace proQuillo::paneltest {

using quillo::test::RecordingHost;

class HubTicker : public engine::Component {
 protected:
  void OnFrame() override { MainManager::Instance().InvokeUpdate(); }
};

class PanelsTest : public ::testing::Test {
 protected:
  explicit PanelsTest(float frameSeconds = 1.0f / 60) : h(frameSeconds) {}

  void SetUp() override {
    // Everything the game's templates name: the panels, and the maps the hub builds.
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    engine::RegisterAudioComponents();
    RegisterGameplayComponents();
    RegisterUiPanelComponents();
    engine::Screen::SetSize(1080, 2248);
    h.UseContent(QUILLO_CONTENT_DIR);
    engine::AudioClip::ClearCache();
    ASSERT_TRUE(engine::SettingsStore::Get().Open((h.DataDir() / "settings.db").string()));
    engine::SettingsStore::Get().DeleteAll();
    SeedFirstRun();

    h.Pointer();  // the input server takes its turn before the UI server
    ui = &h.Engine().AddServer<engine::UiServer>();
    h.Engine().AddServer<engine::AudioServer>(engine::AudioServer::Mode::Silent);
    h.Engine().AddServer<engine::TweenServer>();
    h.Engine().AddServer<engine::PhysicsServer>();

    engine::Scene& s = h.Scene();
    engine::SceneObject* cameraObject = s.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();
    engine::SceneObject* main = s.CreateObject("MainMono");
    main->AddComponent<HubTicker>();
    host = s.CreateObject("Host")->AddComponent<RecordingHost>();

    canvas = s.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<engine::RectTransform>();
    normal = Layer("Normal");
    tips = Layer("Tips");
    engine::SceneObject* back = s.CreateObject("CanvasBack");
    back->AddComponent<engine::Canvas>()->sortOrder = -1;
    back->AddComponent<engine::RectTransform>();

    MainMonoRefs refs;
    refs.host = main->GetComponent<HubTicker>();
    refs.m_tranCanvas = &canvas->GetTransform();
    refs.m_tranEffectGroup = &s.CreateObject("Effects")->GetTransform();
    refs.m_auBG = s.CreateObject("BG", &main->GetTransform())->AddComponent<engine::AudioSource>();
    refs.m_auFrontLoop = s.CreateObject("FrontLoop", &main->GetTransform())->AddComponent<engine::AudioSource>();
    for (int i = 0; i < 4; ++i)
      refs.m_listAudio.push_back(s.CreateObject("Front(Clone)", &main->GetTransform())->AddComponent<engine::AudioSource>());
    this->refs = refs;

    MainManager::Instance().Init();
    ToolsManager::Instance().SetComponent(nullptr, refs);
    ToolsManager::Instance().Init();
    DataManager::Instance().Init();
    UIManager::Instance().Init();
    UIManager::Instance().SetComponent(nullptr, UiCanvasRefs{&canvas->GetTransform(), &back->GetTransform()});
    MainManager::Instance().EnterGame();
    InstallPanelServices();
    AndroidInvoke::TuvoGame().SetMono(host);
    AndroidInvoke::TuvoGame::SetDelayCallUnScale(
        [](float s, std::function<void()> a) { ToolsManager::Instance().DelayCallUnScale(s, std::move(a)); });
    engine::Random::Global().Seed(7);
  }

  void TearDown() override {
    AndroidInvoke::TuvoGame().SetMono(nullptr);
    AndroidInvoke::TuvoGame::SetDelayCallUnScale(nullptr);
    PlayServices::Install(nullptr);
    engine::Time::SetTimeScale(1);
    engine::SettingsStore::Get().Close();
    engine::AudioClip::ClearCache();
  }

  // The keys a first run writes.
  static void SeedFirstRun() {
    engine::SettingsStore& st = engine::SettingsStore::Get();
    st.SetInt("CurLevel", 0);
    st.SetInt("MyMoney", 0);
    st.SetInt("MyBest", 1);
    st.SetInt("CurSkinIndex", 1);
    st.SetString("SkinLockState", "100000000");
    st.SetInt("SelectID", 1);
    st.SetInt("TogMusic", 1);
    st.SetInt("TogSound", 1);
    st.SetInt("TogShake", 1);
    st.SetString("Language", "zh");  // as the first run on a Chinese system stores it
  }

  engine::SceneObject* Layer(const char* name) {
    engine::SceneObject* o = h.Scene().CreateObject(name, &canvas->GetTransform());
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    return o;
  }

  static UIManager& Ui() { return UIManager::Instance(); }
  static DataManager& Data() { return DataManager::Instance(); }
  static int Coins() { return DataManager::Instance().GetGold(); }
  static int CurLevel() { return MainManager::Instance().CH->CurLevel; }

  // The object at a path below an open panel's scene object; null when absent.
  static engine::SceneObject* At(BasePanel& panel, const std::string& path) {
    engine::SceneObject* go = panel.GetGameObject();
    engine::Transform* t = go ? go->GetTransform().Find(path) : nullptr;
    return t ? &t->GetObject() : nullptr;
  }
  template <class T>
  static T* Widget(BasePanel& panel, const std::string& path) {
    engine::SceneObject* o = At(panel, path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  static std::string TextAt(BasePanel& panel, const std::string& path) {
    auto* t = Widget<engine::Text>(panel, path);
    return t ? t->GetText() : "<none>";
  }

  // A press and release with the scripted pointer at the middle of the object on screen.
  void Tap(engine::SceneObject* target) {
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->ActiveInHierarchy()) << target->GetName() << " is not shown";
    ui->Layout();
    const engine::Vec3 world = target->GetTransform().GetPosition();
    const engine::Vec2 at = canvas->GetComponent<engine::Canvas>()->ToScreen({world.x, world.y});
    const int next = h.Pointer().Frame() + 1;
    h.Pointer().Press(next, at).Release(next + 1);
    h.Frames(3);
  }
  void Tap(BasePanel& panel, const std::string& path) {
    engine::SceneObject* o = At(panel, path);
    ASSERT_NE(o, nullptr) << path;
    Tap(o);
  }

  quillo::test::Harness h;
  engine::UiServer* ui = nullptr;
  engine::SceneObject* canvas = nullptr;
  engine::SceneObject* normal = nullptr;
  engine::SceneObject* tips = nullptr;
  RecordingHost* host = nullptr;
  MainMonoRefs refs;
};

}  // namespace proQuillo::paneltest
