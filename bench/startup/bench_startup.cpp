// Start-up of the whole game in one process, as a player starts it: from the process start
// to the first frame of the loading panel, and to the lobby being open after the loading
// panel's designed two seconds. With a display the window is real; without one, headless.
// Prints name=value lines.
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/app_paths.h"
#include "engine/core/engine.h"
#include "engine/core/settings_store.h"
#include "engine/render/window.h"
#include "game/ui/ui_manager.h"
#include "engine/setup/setup.h"
#include "game/game_components.h"

namespace {

// Milliseconds since this process was started by the kernel.
double ProcessAgeMs() {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  std::getline(stat, line);
  // Fields after the command name (which may hold spaces) start after the last ')'.
  std::istringstream rest(line.substr(line.rfind(')') + 2));
  std::string field;
  unsigned long long startTicks = 0;
  for (int i = 3; i <= 22 && rest >> field; ++i)
    if (i == 22) startTicks = std::stoull(field);
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
  return nowMs - static_cast<double>(startTicks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main() {
  bool window = std::getenv("DISPLAY") != nullptr;
  if (window) engine::Window::OpenAhead();  // as the game does: the driver loads meanwhile
  auto data = std::filesystem::temp_directory_path() / ("quillo-bench-startup-" + std::to_string(getpid()));
  std::printf("main_entered_ms=%.1f\n", ProcessAgeMs());
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  engine::AppPaths::Get().SetDataFolder(data.string());
  engine::SettingsStore::Get().Open((data / "settings.db").string());
  engine::RegisterStandardComponents();
  proQuillo::RegisterGameComponents();
  {
    engine::Engine eng;
    engine::AddStandardServers(eng, {.window = window, .sound = false});
    std::printf("servers_ready_ms=%.1f\n", ProcessAgeMs());
    if (!eng.LoadSceneNow("MainScene")) return 1;
    std::printf("scene_loaded_ms=%.1f\n", ProcessAgeMs());
    eng.Frame();  // start-up runs, the loading panel is built and drawn
    double firstFrame = ProcessAgeMs();
    auto& ui = proQuillo::UIManager::Instance();
    bool loading = ui.IsOpen("proQuillo.PanelLoading");
    while (!ui.IsOpen("proQuillo.PanelEnter") && ProcessAgeMs() < 10000) eng.Frame();
    double lobby = ProcessAgeMs();
    std::printf("window=%d\n", window ? 1 : 0);
    std::printf("loading_panel_on_first_frame=%d\n", loading ? 1 : 0);
    std::printf("first_frame_ms=%.1f\n", firstFrame);
    std::printf("lobby_ms=%.1f\n", lobby);
  }
  engine::SettingsStore::Get().Close();
  std::filesystem::remove_all(data);
  return 0;
}
