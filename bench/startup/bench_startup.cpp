// Start-up of the whole game in one process, as a player starts it: from the fork that starts
// the process to the first frame of the loading panel, and to the lobby being open after the
// loading panel's designed two seconds. With a display the window is real; without one, headless.
// Prints name=value lines.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/app_paths.h"
#include "engine/core/engine.h"
#include "engine/core/settings_store.h"
#include "engine/render/window.h"
#include "game/ui/ui_manager.h"
#include "engine/setup/setup.h"
#include "game/game_components.h"

namespace {

// The clock starts when the process is forked, as a player's launcher forks and runs the game.
// The kernel's own start time (/proc/self/stat) counts in 10 ms ticks, rounded down, which read
// 0-10 ms high; so the bench runs itself again in a child and times that child from just before
// the fork. The child finds the parent's clock reading in this variable.
constexpr const char* kForkedAtVariable = "QUILLO_BENCH_FORKED_AT_NS";

long long MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Runs this executable again as a timed child and returns its exit status.
int RunTimedChild(char** argv) {
  setenv(kForkedAtVariable, std::to_string(MonotonicNs()).c_str(), 1);
  pid_t child = fork();
  if (child == 0) {
    execv("/proc/self/exe", argv);
    std::perror("bench_startup: cannot run itself again");
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) < 0) return 1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

long long g_forkedAtNs = 0;

double ProcessAgeMs() { return static_cast<double>(MonotonicNs() - g_forkedAtNs) / 1e6; }

}  // namespace

int main(int, char** argv) {
  const char* forkedAt = std::getenv(kForkedAtVariable);
  if (!forkedAt) return RunTimedChild(argv);
  g_forkedAtNs = std::atoll(forkedAt);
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
