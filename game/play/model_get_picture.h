#pragma once
// ModelGetPicture: a developer's capture button. Each frame in which the middle pointer
// button (button 2) goes down, its own render target is captured into House0.jpg in the
// data folder, as the house screenshot is.
#include <memory>

#include "engine/core/component.h"
#include "engine/render/render_target.h"

namespace proQuillo {

class ModelGetPicture : public engine::Component {
 public:
  std::shared_ptr<engine::RenderTexture> render;  // what is captured

  // Captures render into D/House<index>.jpg and logs "截屏了一张照片: <file>".
  void SavePictrue(int index);

 protected:
  void OnFrame() override;
};

}  // namespace proQuillo
