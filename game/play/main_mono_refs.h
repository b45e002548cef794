#pragma once
// The scene references of the entry component that the tools services read: the panel
// canvas, the effect parent, the two capture targets, the three kinds of sound source and the per-level camera
// colours. The entry component fills one at start-up, after it has built its one-shot pool,
// and hands it to ToolsManager::SetComponent; the services keep their own copy, so a handle
// whose object is gone simply reads as absent.
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/render/render_target.h"

namespace proQuillo {

struct MainMonoRefs {
  engine::Ref<engine::Component> host;                        // runs the picture and button routines
  engine::Ref<engine::Transform> m_tranCanvas;                // panel canvas root, holds the canvas scaler
  engine::Ref<engine::Transform> m_tranEffectGroup;           // default parent of spawned effects
  std::shared_ptr<engine::RenderTexture> m_renGet;            // source of the house screenshots
  std::shared_ptr<engine::RenderTexture> m_renWin;            // source of the win screenshot
  engine::Ref<engine::AudioSource> m_auBG;                    // music
  engine::Ref<engine::AudioSource> m_auFrontLoop;             // the looping effect
  std::vector<engine::Ref<engine::AudioSource>> m_listAudio;  // the one-shot pool, in pool order
  std::vector<engine::Color> defaultHouseBgColor;             // camera clear colour per level, level 1 first
};

}  // namespace proQuillo
