/*
 * Prepares an engine for a run: one function registers component types once for the whole process,
 * the other adds the servers to the engine it is given, with a window only when the setup asks for
 * one.
 */
#include "engine/setup/setup.h"

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "engine/web/web.h"

namespace engine {

void RegisterStandardComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterUiComponents();
  RegisterAudioComponents();
}

void AddStandardServers(Engine& eng, const StandardSetup& setup) {
  Window* window = setup.window ? &eng.AddServer<Window>() : nullptr;
  auto& input = eng.AddServer<Input>();
  // Attaching needs the Input server, so it waits until that one exists.
  if (window) window->AttachPointer(input);
  eng.AddServer<UiServer>();
  eng.AddServer<PhysicsServer>();
  eng.AddServer<WebServer>();
  eng.AddServer<TweenServer>();
  eng.AddServer<AudioServer>(setup.sound ? AudioServer::Mode::Auto : AudioServer::Mode::Silent);
}

}  // namespace engine
