#pragma once
// CPU pictures the UI draws from (sprites, the glyph atlas, raw images) and sprites: a picture
// and the part of it to show.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

struct Bitmap {
  int width = 0, height = 0;      // pixels
  std::vector<uint8_t> rgba;      // rows top to bottom, 4 bytes a pixel, straight alpha
  uint64_t version = 0;           // bumped on every change, so a renderer re-uploads

  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
  uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
};

enum class SpriteShape { None, Rectangle, RoundedRectangle, Circle, Star };

struct Sprite {
  std::string name;                   // resource path or shape name
  std::shared_ptr<const Bitmap> bitmap;
  Vec2 uvMin{0, 0}, uvMax{1, 1};      // part of the bitmap, v down from the top row

  // A PNG at content/Resources/<path>.png, loaded once and kept; null with a log line the
  // first time when it is missing or unreadable.
  static std::shared_ptr<const Sprite> Load(std::string_view resourcePath);
  // White shapes with soft edges, made once: "rectangle", "rounded", "circle", "star".
  static std::shared_ptr<const Sprite> Shape(SpriteShape shape);
  static SpriteShape ShapeByName(std::string_view name);  // None when unknown
  static void ClearCache();
};

}  // namespace engine
