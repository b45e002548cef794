/*
 * Chooses the backend that sounds go through and moves it on once per frame. Once constructed, the
 * server holds a backend even without a sound device, as the silent one steps in.
 */
#include <cstdlib>
#include <cstring>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

AudioServer::AudioServer(Mode mode) {
  const char* env = std::getenv("QUILLO_AUDIO");
  // This setting wins over the mode passed in; other values leave that mode alone.
  if (env && std::strcmp(env, "silent") == 0) mode = Mode::Silent;
  if (mode == Mode::Auto) {
    backend_ = MakeOpenAlBackend();
    if (!backend_) Log::Info("Audio: no sound device opened; playing silently");
  }
  if (!backend_) backend_ = MakeSilentBackend();
}

AudioServer::~AudioServer() = default;

AudioServer* AudioServer::Get() {
  Engine* e = Engine::Current();
  return e ? e->GetServer<AudioServer>() : nullptr;
}

void AudioServer::BeginFrame() { backend_->Advance(Time::UnscaledDeltaTime()); }

}  // namespace engine
