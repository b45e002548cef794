/*
 * Watches for the button press each frame and saves the assigned render target through the capture
 * and write helpers that PictureHandle also uses.
 */
#include "game/play/model_get_picture.h"

#include "engine/core/app_paths.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/play/picture_handle.h"

namespace proQuillo {

void ModelGetPicture::OnFrame() {
  // The index is fixed, so each capture replaces the previous one.
  if (engine::Input::GetMouseButtonDown(2)) SavePictrue(0);
}

void ModelGetPicture::SavePictrue(int index) {
  if (!render) {
    engine::Log::Error("ModelGetPicture: no render target to capture");
    return;
  }
  auto texture = CaptureTarget(*render);
  std::string file = engine::AppPaths::Get().DataFolder() + "/House" + std::to_string(index) + ".jpg";
  WritePictureFile(file, texture->EncodePng());
  engine::Log::Info("截屏了一张照片: " + file);
}

}  // namespace proQuillo
