#pragma once
// Textures out of an archive, for code that draws them. Header-only so that quillo_assets
// itself stays free of the renderer; include it where quillo_render is linked.
#include <memory>
#include <string_view>

#include "engine/assets/archive.h"
#include "engine/render/texture.h"

namespace engine {

// The named texture entry (.png, .jpg) decoded; null when there is none or it is no image.
inline std::shared_ptr<Texture> LoadArchiveTexture(const Archive& archive, std::string_view name) {
  std::optional<std::string> bytes = archive.LoadAsset(name, AssetKind::Texture);
  if (!bytes) return nullptr;
  return Texture::FromPngBytes(*bytes);
}

}  // namespace engine
