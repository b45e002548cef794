/*
 * Sets up the game on the headless engine and turns player actions into scripted pointer events.
 * Storage, component types and servers are ready before a scene loads, since loading relies on
 * them. Tap and Pull schedule events from the pointer's next frame and run enough frames to play
 * them.
 */
#include "game_harness.h"

#include "engine/core/app_paths.h"
#include "engine/core/settings_store.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "engine/setup/setup.h"
#include "game/game_components.h"

namespace quillo::test {

GameHarness::GameHarness(const std::string& scene) {
  engine::AppPaths::Get().SetDataFolder(DataDir().string());
  engine::SettingsStore::Get().Open((DataDir() / "settings.db").string());
  engine::RegisterStandardComponents();
  proQuillo::RegisterGameComponents();
  engine::AddStandardServers(Engine(), {.window = false, .sound = false});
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

bool GameHarness::UiCentre(const std::string& path, engine::Vec2& out) const {
  engine::SceneObject* o = const_cast<GameHarness*>(this)->Scene().Find(path);
  return o && engine::ScreenCentreOf(o->GetTransform(), out);
}

bool GameHarness::Tap(const std::string& path) {
  engine::Vec2 at;
  if (!UiCentre(path, at)) return false;
  int f = Pointer().Frame() + 1;
  // With Frame() at 10, the press falls on 11 and the release on 13; four frames leave one to
  // spare.
  Pointer().Press(f, at).Release(f + 2);
  Frames(4);
  return true;
}

void GameHarness::Pull(engine::Vec2 from, engine::Vec2 to, int dragFrames) {
  int f = Pointer().Frame() + 1;
  // From frame 10 with ten drag frames: press on 11, drag over 12 to 21, release on 22, with 13
  // frames run.
  Pointer().Press(f, from).Drag(f + 1, f + dragFrames, to).Release(f + dragFrames + 1);
  Frames(dragFrames + 3);
}

}  // namespace quillo::test
