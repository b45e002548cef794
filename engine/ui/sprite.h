#pragma once
// Sprites: a texture and the part of it an image shows, loaded from PNG by resource path or
// made as white shapes with soft edges.
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/math.h"
#include "engine/render/texture.h"

namespace engine {

enum class SpriteShape { None, Rectangle, RoundedRectangle, Circle, Star };

struct Sprite {
  std::string name;                   // resource path or shape name
  std::shared_ptr<Texture> texture;
  Vec2 uvMin{0, 0}, uvMax{1, 1};      // part of the texture, (0,0) its bottom-left
  // Corners that keep their shape when the sprite is stretched (nine-slice), as a share of
  // the texture on each side; 0 stretches the whole picture.
  float cornerUv = 0;

  // content/Resources/<path>.png, loaded once and kept; null with a log line the first time
  // when it is missing or unreadable.
  static std::shared_ptr<const Sprite> Load(std::string_view resourcePath);
  // Made once: "rectangle", "rounded", "circle", "star".
  static std::shared_ptr<const Sprite> Shape(SpriteShape shape);
  static SpriteShape ShapeByName(std::string_view name);  // None when unknown
  static void ClearCache();
};

}  // namespace engine
