#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "engine/ui/sprite.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<const Sprite>, std::less<>>& Loaded() {
  static std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> loaded;
  return loaded;
}

// Signed distance from p to the shape's edge in pixels (negative inside), in a square of side n.
float Distance(SpriteShape shape, float x, float y, float n) {
  float c = n / 2;
  float dx = x - c, dy = y - c;
  switch (shape) {
    case SpriteShape::Circle: return std::sqrt(dx * dx + dy * dy) - (c - 1);
    case SpriteShape::RoundedRectangle: {
      float r = n * 0.25f, half = c - 1;
      float qx = std::fabs(dx) - (half - r), qy = std::fabs(dy) - (half - r);
      float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
      return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    }
    default: return -1.0f;
  }
}

// A five-pointed star, point up, as ten corners in a square of side n.
struct StarCorners {
  Vec2 at[10];
  explicit StarCorners(float n) {
    float c = n / 2, outer = c - 1, inner = outer * 0.45f;
    for (int i = 0; i < 10; ++i) {
      float a = static_cast<float>(i) * kPi / 5;
      float r = i % 2 == 0 ? outer : inner;
      at[i] = {c + r * std::sin(a), c - r * std::cos(a)};  // rows run down
    }
  }
};

// Inside the star by the even-odd rule.
bool InStar(const StarCorners& star, float x, float y) {
  const Vec2* corners = star.at;
  bool inside = false;
  for (int i = 0, j = 9; i < 10; j = i++) {
    Vec2 a = corners[i], b = corners[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

float Coverage(SpriteShape shape, const StarCorners& star, int x, int y, float n) {
  if (shape != SpriteShape::Star) {
    float d = Distance(shape, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, n);
    return Clamp01(0.5f - d);  // one pixel of soft edge
  }
  int hits = 0;  // 4 x 4 samples a pixel
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx)
      hits += InStar(star, static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4,
                     static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4);
  return static_cast<float>(hits) / 16;
}

std::shared_ptr<const Sprite> MakeShape(SpriteShape shape, const char* name) {
  const int n = 128;
  const StarCorners star(static_cast<float>(n));  // once, not per sample
  auto texture = std::make_shared<Texture>(n, n);
  std::vector<uint8_t>& px = texture->MutablePixels();
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float alpha = Coverage(shape, star, x, y, static_cast<float>(n));
      uint8_t* p = &px[(static_cast<size_t>(y) * n + static_cast<size_t>(x)) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(std::lround(alpha * 255));
    }
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->texture = std::move(texture);
  // A rounded rectangle keeps round corners at any size: its corners are a quarter of the
  // texture on each side (the radius used above).
  if (shape == SpriteShape::RoundedRectangle) sprite->cornerUv = 0.25f;
  return sprite;
}

}  // namespace

SpriteShape Sprite::ShapeByName(std::string_view name) {
  if (name == "rectangle" || name == "rect") return SpriteShape::Rectangle;
  if (name == "rounded") return SpriteShape::RoundedRectangle;
  if (name == "circle") return SpriteShape::Circle;
  if (name == "star") return SpriteShape::Star;
  return SpriteShape::None;
}

namespace {
// Each shape is made the first time it is asked for: a screen that shows no star pays for none.
template <SpriteShape kShape>
const std::shared_ptr<const Sprite>& MadeOnce(const char* name) {
  static const std::shared_ptr<const Sprite> sprite = MakeShape(kShape, name);
  return sprite;
}
}  // namespace

std::shared_ptr<const Sprite> Sprite::Shape(SpriteShape shape) {
  switch (shape) {
    case SpriteShape::Rectangle: return MadeOnce<SpriteShape::Rectangle>("rectangle");
    case SpriteShape::RoundedRectangle: return MadeOnce<SpriteShape::RoundedRectangle>("rounded");
    case SpriteShape::Circle: return MadeOnce<SpriteShape::Circle>("circle");
    case SpriteShape::Star: return MadeOnce<SpriteShape::Star>("star");
    default: return nullptr;
  }
}

std::shared_ptr<const Sprite> Sprite::Load(std::string_view resourcePath) {
  auto& loaded = Loaded();
  if (auto it = loaded.find(resourcePath); it != loaded.end()) return it->second;
  std::shared_ptr<const Sprite> result;
  if (auto texture = Texture::LoadResource(resourcePath)) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(resourcePath);
    sprite->texture = std::move(texture);
    result = std::move(sprite);
  } else {
    Log::Warning("Sprite: no picture at Resources/" + std::string(resourcePath) + ".png");
  }
  loaded[std::string(resourcePath)] = result;
  return result;
}

void Sprite::ClearCache() { Loaded().clear(); }

}  // namespace engine
