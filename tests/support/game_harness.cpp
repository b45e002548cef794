#include "game_harness.h"

#include "app/engine_setup.h"
#include "engine/core/app_paths.h"
#include "engine/core/settings_store.h"
#include "engine/render/camera.h"

namespace quillo::test {

GameHarness::GameHarness(const std::string& scene) {
  engine::AppPaths::Get().SetDataFolder(DataDir().string());
  engine::SettingsStore::Get().Open((DataDir() / "settings.db").string());
  quillo::RegisterEngineComponents();
  quillo::AddServers(Engine(), {.window = false, .sound = false});
  Pointer();
  if (!scene.empty()) Engine().LoadSceneNow(scene);
}

GameHarness::~GameHarness() { engine::SettingsStore::Get().Close(); }

engine::Vec2 GameHarness::ScreenOf(engine::Vec3 world) const {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return {};
  engine::Vec3 p = camera->WorldToScreenPoint(world);
  return {p.x, p.y};
}

}  // namespace quillo::test
