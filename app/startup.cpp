#include "app/startup.h"

#include <filesystem>
#include <iostream>

#include "engine/core/app_paths.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/settings_store.h"
#include "engine/render/window.h"
#include "app/autoplay.h"
#include "app/update_answer.h"
#include "app/host_setup.h"
#include "engine/input/input.h"
#include "game/data/setting_data_handle.h"
#include "game/ui/panel_by_name.h"
#include "hotfix/content_server_setting.h"
#include "hotfix/hot_fix_manager.h"
#include "network/online_config.h"
#include "platform/native/crash_reports.h"
#include "platform/native/sdk_loader.h"
#include "hotfix/main_lua_enter.h"
#include "engine/setup/setup.h"
#include "game/game_components.h"

namespace quillo {

namespace {
// Where the online clients go: online.json in the data folder, the flag above it.
void ApplyOnlineConfig(const Options& options, const std::string& dataFolder) {
  Network::OnlineConfig config = Network::OnlineConfig::Load(dataFolder);
  if (options.rankingsServer) config.rankingsServer = Network::ServerUrl(*options.rankingsServer).value_or("");
  config.Apply();
}

int PrintCrashReports() {
  std::vector<std::string> reports = tuvogame::CrashReports::List();
  std::cout << reports.size() << " crash report(s) in " << tuvogame::CrashReports::QueueFolder() << "\n";
  for (const std::string& report : reports) std::cout << "----\n" << report;
  return 0;
}
}  // namespace

int RunGame(const Options& options) {
  // The GL driver loads on a worker while settings, servers and the first scene come up.
  if (!options.headless && !options.crashReports) engine::Window::OpenAhead();
  if (options.dataDir) engine::AppPaths::Get().SetDataFolder(*options.dataDir);
  std::filesystem::path data = engine::AppPaths::Get().DataFolder();
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  // Progress that cannot be saved would be lost without a word: refuse the folder instead.
  if (ec || !engine::SettingsStore::Get().Open((data / "settings.db").string())) {
    std::cerr << "quillo: cannot keep progress in the data folder " << data.string() << ": "
              << (ec ? ec.message() : std::string("the settings database does not open there")) << "\n";
    return 1;
  }
  engine::Log::SetFile((data / "quillo.log").string());
  if (options.seed) engine::Random::Global().Seed(*options.seed);
  if (options.scriptsDir) Hotfix::MainLuaEnter::SetScriptsFolder(*options.scriptsDir);
  Hotfix::HotFixManager::SetDefaultServerUrl(Hotfix::ResolveContentServer(options.contentServer));
  if (options.crashReports) return PrintCrashReports();
  ApplyOnlineConfig(options, data.string());
  proQuillo::SettingDataHandle::ApplyStoredLanguage();  // the first screen is the update stage's

  engine::RegisterStandardComponents();
  proQuillo::RegisterGameComponents();
  engine::Engine eng;
  engine::AddStandardServers(eng, {.window = !options.headless, .sound = !options.headless});
  if (options.headless) eng.SetClock(std::make_unique<engine::FixedClock>(1.0f / 60));
  engine::Window* window = eng.GetServer<engine::Window>();

  // The native SDK comes up once, on the main thread, before any scene code may use it.
  tuvogame::SdkLoader::init();

  std::string hostError;
  if (!InstallHost(eng, options.host, hostError)) {
    std::cerr << "quillo: --host " << options.host << ": " << hostError << "\n";
    return 1;
  }
  if (!eng.LoadSceneNow(options.scene)) {
    std::cerr << "quillo: cannot start: scene '" << options.scene << "' did not load (see the log above)\n";
    return 1;
  }
  // Asked after the scene is loaded: the window is being made meanwhile.
  if (!options.headless && (!window || !window->IsOpen())) {
    std::cerr << "quillo: no window could be opened (is there a display?); --headless runs without one\n";
    return 1;
  }
  // Scripted runs answer the update screens; with a window the player does by default.
  const std::string answer = options.update.value_or(options.headless || options.autoplay > 0 || options.show ? "download" : "ask");
  engine::ScriptedPointer* script = nullptr;
  if (options.autoplay > 0) {
    auto pointer = std::make_unique<engine::ScriptedPointer>();
    script = pointer.get();
    eng.GetServer<engine::Input>()->SetDevice(std::move(pointer));
  }
  if (answer != "ask") AnswerUpdateScreens(eng.GetScene(), answer == "download", script, options.headless);

  engine::Ref<Autoplay> autoplay;
  if (options.autoplay > 0) {
    std::string error;
    auto throws = ReadAutoplayThrows(eng.GetTemplates().ContentRoot() / "Levels" / "layouts.json", error);
    if (throws.empty()) {
      std::cerr << "quillo: --autoplay: " << error << "\n";
      return 1;
    }
    engine::SceneObject* player = eng.GetScene().CreateObject("Autoplay");
    eng.GetScene().KeepOnLoad(player);
    autoplay = player->AddComponent<Autoplay>(options.autoplay, std::move(throws), script);
  }
  if (options.show) {
    // The panel opens once start-up has run and the loading panel has opened the lobby.
    constexpr int kLobbyFrames = 140;  // the loading panel's two seconds at 60 frames a second
    constexpr int kUpdateFrames = 600;  // at most, for the update screens to reach the main scene
    for (int i = 0; i < kUpdateFrames && !eng.GetScene().Find("MainMono"); ++i) eng.Frame();
    eng.Run(kLobbyFrames);
    if (!proQuillo::ShowPanelByName(*options.show)) {
      std::string names;
      for (const std::string& n : proQuillo::PanelNames()) names += " " + n;
      std::cerr << "quillo: --show: no panel named '" << *options.show << "'; panels:" << names << "\n";
      return 2;
    }
  }
  eng.Run(options.frames);
  if (options.screenshot && !window->Screenshot(*options.screenshot)) {
    std::cerr << "quillo: could not write the screenshot " << *options.screenshot << "\n";
    return 1;
  }
  if (autoplay && !autoplay->Finished() && !autoplay->Failed()) {
    std::cout << "autoplay: stopped after " << autoplay->Played() << " of " << autoplay->Levels() << " levels";
    if (options.frames >= 0) std::cout << " (--frames " << options.frames << " ran out)";
    std::cout << "\n";
  }
  int status = autoplay ? autoplay->ExitCode() : 0;
  engine::SettingsStore::Get().Close();
  return status;
}

}  // namespace quillo
