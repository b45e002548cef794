#pragma once
// What the fuzz targets share: the input as text and, for the readers of object trees, an
// engine with every engine component type registered.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui.h"

namespace quillo::fuzz {

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// A process-wide engine reading the game's content folder (includes reach real templates),
// with the engine's component types registered so that inputs can name them.
inline engine::Engine& EngineWithComponents() {
  static engine::Engine* eng = [] {
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    engine::RegisterUiComponents();
    engine::RegisterAudioComponents();
    auto* e = new engine::Engine();  // lives for the whole run, as the game's does
    e->GetTemplates().SetContentRoot(QUILLO_CONTENT_DIR);
    return e;
  }();
  return *eng;
}

}  // namespace quillo::fuzz
