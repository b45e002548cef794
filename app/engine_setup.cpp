/*
 * Registers the component types of the engine, the game and the update module, and fills an engine
 * with servers to suit an EngineSetup. Registration is process-wide and also joins two modules:
 * the game's text effects get a loader backed by HotFixManager. The servers belong to one engine,
 * and the setup's two flags decide whether it has a window and which audio mode it uses.
 */
#include "app/engine_setup.h"

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "engine/web/web.h"
#include "game/game_components.h"
#include "game/play/effect_handle.h"
#include "hotfix/hot_fix_manager.h"
#include "hotfix/hotfix_create_mono.h"
#include "hotfix/main_lua_enter.h"

namespace quillo {

void RegisterEngineComponents() {
  // Set before the work starts, so a second call returns at once and nothing is registered twice.
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterPhysicsComponents();
  engine::RegisterRenderComponents();
  engine::RegisterUiComponents();
  engine::RegisterAudioComponents();
  proQuillo::RegisterGameComponents();
  Hotfix::RegisterHotfixComponents();
  // The game's text effects come from archives the update module loads.
  proQuillo::EffectHandle::SetBundleLoader([](const std::string& name, engine::Vec3 pos, engine::Quat rota,
                                              engine::Transform* parent, proQuillo::EffectHandle::Callback done) {
    // Here done is the effect's callback, not the flag above.
    Hotfix::HotFixManager::Instance().ABLoadObjAsync(name, pos, rota, parent, std::move(done));
  });
  Hotfix::RegisterMainLuaEnter();
}

void AddServers(engine::Engine& eng, const EngineSetup& setup) {
  engine::Window* window = setup.window ? &eng.AddServer<engine::Window>() : nullptr;
  auto& input = eng.AddServer<engine::Input>();
  if (window) window->AttachPointer(input);
  eng.AddServer<engine::UiServer>();
  eng.AddServer<engine::PhysicsServer>();
  eng.AddServer<engine::WebServer>();
  eng.AddServer<engine::TweenServer>();
  eng.AddServer<engine::AudioServer>(setup.sound ? engine::AudioServer::Mode::Auto : engine::AudioServer::Mode::Silent);
}

}  // namespace quillo
