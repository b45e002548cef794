#pragma once
// The texture of an image fetch, for code that draws it. Header-only so that quillo_web
// itself stays free of the renderer; include it where quillo_render is linked.
#include <memory>

#include "engine/render/texture.h"
#include "engine/web/web_request.h"

namespace engine {

// A new texture with the decoded pixels of a finished image fetch; null when the fetch
// failed or was no image fetch.
inline std::shared_ptr<Texture> WebTexture(const WebRequest& request) {
  const std::optional<WebImage>& image = request.Image();
  if (!image) return nullptr;
  auto texture = std::make_shared<Texture>(image->width, image->height);
  if (!texture->SetPixels(image->width, image->height, image->rgba)) return nullptr;
  return texture;
}

}  // namespace engine
