/*
 * Brings the main scene up and then keeps it ticking. OnStart prepares the sound pool, hub, tools,
 * data and panels in that order, enters the game, and starts two endless routines. From then on
 * the engine's callbacks and those routines call the hub's Invoke methods, which reach the
 * registered handlers. Picture requests go to MainMonoPictures with this component as their host.
 */
#include "game/frame/main_mono.h"

#include "engine/core/component_registry.h"
#include "engine/render/render_target_field.h"
#include "engine/core/engine.h"
#include "engine/core/settings_store.h"
#include "game/data/data_manager.h"
#include "game/frame/main_manager.h"
#include "game/data/player_keys.h"
#include "game/play/main_mono_pictures.h"
#include "game/play/main_mono_refs.h"
#include "game/play/sdk_button.h"
#include "game/play/tools_manager.h"
#include "game/ui/level_panels.h"
#include "game/ui/save_notice.h"
#include "game/ui/ui_manager.h"
#include "network/rankings_singleton.h"
#include "platform/host/tuvo_game.h"
#include "platform/native/tuvo_games.h"


namespace proQuillo {

void MainMono::CreateAudio() {
  m_listAudio.clear();
  engine::Scene* scene = GetScene();
  for (int i = 0; i < AudioNumber && scene; ++i) {
    // A missing template ends the loop, while a failed copy is merely skipped, so the pool can
    // hold fewer than AudioNumber sources.
    if (!m_auFront) break;
    engine::SceneObject* copy = scene->Instantiate(m_auFront->GetObject());
    if (!copy) continue;
    copy->GetTransform().SetParent(&GetTransform());
    m_listAudio.emplace_back(copy->GetComponent<engine::AudioSource>());
  }
}

void MainMono::OnStart() {
  // Goes first so that the services started below find the first-run values in place.
  SeedFirstRunData();
  CreateAudio();
  GetScene()->GetEngine()->SetTargetFrameRate(60);

  MainManager& hub = MainManager::Instance();
  // Must be set before Init, which hands Com on to the five gameplay handlers; set later, they
  // would be left with null.
  hub.Com = this;
  hub.Init();

  MainMonoRefs refs;
  refs.host = engine::Ref<engine::Component>(this);
  refs.m_tranCanvas = m_tranCanvas;
  refs.m_tranEffectGroup = m_tranEffectGroup;
  refs.m_renGet = m_renGet;
  refs.m_renWin = m_renWin;
  refs.m_auBG = m_auBG;
  refs.m_auFrontLoop = m_auFrontLoop;
  // Handed over after CreateAudio has filled it; any earlier, ToolsManager would receive an empty
  // pool.
  refs.m_listAudio = m_listAudio;
  refs.defaultHouseBgColor = defaultHouseBgColor;
  ToolsManager::Instance().SetComponent(this, refs);
  ToolsManager::Instance().Init();
  // Rewards from the host are paid 0.1 s after their answer, through the delayed calls.
  AndroidInvoke::TuvoGame::SetDelayCallUnScale([](float seconds, std::function<void()> call) {
    ToolsManager::Instance().DelayCallUnScale(seconds, std::move(call));
  });
  // The rankings client shows its toasts through the native SDK's.
  Network::RankingsSingleton::Instance().SetToast(
      [](const std::string& text) { tuvogame::TuvoGames::showToast(text); });

  DataManager::Instance().Com = this;
  DataManager::Instance().Init();

  UIManager::Instance().SetComponent(this, UiCanvasRefs{m_tranCanvas, m_tranCanvasBack});
  UIManager::Instance().Init();
  InstallPanelServices();
  // A line above every panel while progress cannot be saved.
  GetObject().AddComponent<SaveNotice>()->SetLayer(m_tranCanvas ? m_tranCanvas->Find("Tips") : nullptr);

  // Waits until tools, data and panels are ready, because the level operations call ToolsManager
  // and show panels.
  hub.EnterGame();
  StartRoutine(OneSecondRoutine());
  StartRoutine(FixedTimeRoutine());
  // The music switch is read only after DataManager's Init.
  if (DataManager::Instance().GetTogMusic()) ToolsManager::Instance().PlayBgAudio(0, false);
  ShowLoadingPanel();
}

// Never finishes by itself. The first tick comes one second after the start, not at once.
engine::Routine MainMono::OneSecondRoutine() {
  while (true) {
    co_await engine::WaitSeconds{1.0f};
    MainManager::Instance().InvokeOneSecond();
  }
}

engine::Routine MainMono::FixedTimeRoutine() {
  while (true) {
    // At the 60 frames a second requested in OnStart, 0.05 s is three frames.
    co_await engine::WaitSeconds{0.05f};
    MainManager::Instance().InvokeFixedTime();
  }
}

void MainMono::OnFrame() { MainManager::Instance().InvokeUpdate(); }
void MainMono::OnPhysicsStep() { MainManager::Instance().InvokeFixedUpdate(); }
void MainMono::OnLateFrame() { MainManager::Instance().InvokeLateUpdate(); }

void MainMono::CheckSDKButton(engine::Button* button, const std::string& url) {
  // The qualifier selects the free function; a bare CheckSDKButton would find this member instead.
  // The button is wrapped in a Ref because the routine can go on after this call has returned.
  StartRoutine(proQuillo::CheckSDKButton(engine::Ref<engine::Button>(button), url));
}

void MainMono::ReadPictrue(int index, engine::RawImage* raw) { MainMonoPictures::ReadPictrue(*this, index, raw); }
void MainMono::ReadWinPictrue(engine::RawImage* raw) { MainMonoPictures::ReadWinPictrue(*this, raw); }
void MainMono::ReadNetImage(const std::string& url, std::function<void(std::shared_ptr<engine::Texture>)> callback) {
  MainMonoPictures::ReadNetImage(*this, url, std::move(callback));
}
void MainMono::ReadNetImage2(const std::string& url, engine::Vec2 size, engine::RawImage* raw) {
  MainMonoPictures::ReadNetImage2(*this, url, size, raw);
}

// The strings are the names scene files use, so renaming one means changing those files as well.
// m_listAudio and luaEnv are not registered, as they are filled at run time.
void RegisterMainMono() {
  engine::ComponentRegistry::Global()
      .Register<MainMono>("proQuillo.MainMono")
      .Field("m_tranCanvas", &MainMono::m_tranCanvas)
      .Field("m_tranCanvasBack", &MainMono::m_tranCanvasBack)
      .Field("m_tranEffectGroup", &MainMono::m_tranEffectGroup)
      .Field("m_renGet", &MainMono::m_renGet)
      .Field("m_renWin", &MainMono::m_renWin)
      .Field("m_auBG", &MainMono::m_auBG)
      .Field("m_auFront", &MainMono::m_auFront)
      .Field("m_auFrontLoop", &MainMono::m_auFrontLoop)
      .Field("AudioNumber", &MainMono::AudioNumber)
      .Field("defaultHouseBgColor", &MainMono::defaultHouseBgColor);
}

}  // namespace proQuillo
