/*
 * Turns images into screen quads for the overlay. Build takes the element's rectangle in its own
 * space, picks the matching part of the picture, and passes both to AddQuad, which maps them
 * through the canvas to pixels and appends to the context's list. An Image finds its sprite once,
 * in Prepare or the first Build, whichever comes first. A sprite with cornerUv set is drawn in up
 * to nine pieces unless the image is of the Filled type.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"

namespace engine {

Color Graphic::DrawColor() const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * fade_};
}

RectTransform* Graphic::GetRectTransform() const { return GetObject().GetComponent<RectTransform>(); }

void Graphic::AddQuad(const UiDrawContext& ctx, Vec2 localMin, Vec2 localMax, Vec2 uvMin, Vec2 uvMax, Color color,
                      std::shared_ptr<Texture> texture) {
  if (color.a <= 0) return;
  Vec2 corners[4] = {localMin, {localMax.x, localMin.y}, localMax, {localMin.x, localMax.y}};
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (Vec2 c : corners) {
    Vec2 s = ctx.canvas->ToScreen(ctx.toCanvas.MultiplyPoint3x4(Vec3(c, 0)).xy());
    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
  }
  if (hi.x - lo.x <= 0 || hi.y - lo.y <= 0) return;
  // A negative scale mirrors the picture.
  Vec2 a = ctx.canvas->ToScreen(ctx.toCanvas.MultiplyPoint3x4(Vec3(localMin, 0)).xy());
  // The local minimum corner landing right of the left edge means x was flipped. With an x scale
  // of -1 it lands on the right edge, so u is swapped to keep the picture attached to its corners.
  if (a.x > lo.x) std::swap(uvMin.x, uvMax.x);
  if (a.y > lo.y) std::swap(uvMin.y, uvMax.y);
  ctx.out->push_back({lo, hi, uvMin, uvMax, color, std::move(texture), std::nullopt});
}

const std::shared_ptr<const Sprite>& Image::GetSprite() {
  if (!resolved_) {
    // Set before the lookup, so a missing file is not searched for on every draw. A spritePath or
    // shape changed after this point is not read again.
    resolved_ = true;
    if (!sprite_ && !spritePath.empty()) sprite_ = Sprite::Load(spritePath);
    if (!sprite_ && !shape.empty()) sprite_ = Sprite::Shape(Sprite::ShapeByName(shape));
  }
  return sprite_;
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
  sprite_ = std::move(sprite);
  // Also for null: an image whose sprite was cleared stays plain and does not fall back to
  // spritePath or shape.
  resolved_ = true;
}

bool Image::Prepare(const RectTransform* rect) {
  if (!rect) return false;
  GetSprite();
  // True even when no sprite was found, as a second look would not happen anyway.
  return true;
}

void Image::Build(const UiDrawContext& ctx) {
  RectTransform* rt = GetRectTransform();
  if (!rt) return;
  UiRect r = rt->GetRect();
  const auto& sprite = GetSprite();
  Vec2 uv0{0, 0}, uv1{1, 1};  // picture points at the min and max corners
  if (sprite) {
    uv0 = sprite->uvMin;
    uv1 = sprite->uvMax;
  }
  Vec2 lo = r.min, hi = r.Max();
  if (sprite && sprite->cornerUv > 0 && type != Type::Filled) {
    BuildSliced(ctx, lo, hi, *sprite);
    return;
  }
  if (type == Type::Filled && fillAmount_ < 1) {
    if (fillAmount_ <= 0) return;
    float f = fillAmount_;
    if (fillMethod == FillMethod::Horizontal) {
      if (fillOrigin == 0) {
        // The picture is cut along with the rectangle, so it is uncovered rather than squeezed. At
        // 0.25 of a width of 200, 50 units are drawn with the first quarter of u; from the right,
        // lo.x moves to hi.x - 50 and u starts at 0.75.
        hi.x = lo.x + r.size.x * f;
        uv1.x = uv0.x + (uv1.x - uv0.x) * f;
      } else {
        lo.x = hi.x - r.size.x * f;
        uv0.x = uv1.x - (uv1.x - uv0.x) * f;
      }
    } else {
      if (fillOrigin == 0) {
        hi.y = lo.y + r.size.y * f;
        uv1.y = uv0.y + (uv1.y - uv0.y) * f;
      } else {
        lo.y = hi.y - r.size.y * f;
        uv0.y = uv1.y - (uv1.y - uv0.y) * f;
      }
    }
  }
  AddQuad(ctx, lo, hi, uv0, uv1, DrawColor(), sprite ? sprite->texture : nullptr);
}

void Image::BuildSliced(const UiDrawContext& ctx, Vec2 lo, Vec2 hi, const Sprite& sprite) {
  // Corners of a fixed size (a quarter of the shorter side, at most kMaxCorner canvas units)
  // from the texture's corners; edges and middle stretch between them.
  constexpr float kMaxCorner = 48;
  float corner = std::min({(hi.x - lo.x) / 2, (hi.y - lo.y) / 2, kMaxCorner});
  float xs[4] = {lo.x, lo.x + corner, hi.x - corner, hi.x};
  float ys[4] = {lo.y, lo.y + corner, hi.y - corner, hi.y};
  float c = sprite.cornerUv;
  float us[4] = {sprite.uvMin.x, sprite.uvMin.x + c, sprite.uvMax.x - c, sprite.uvMax.x};
  float vs[4] = {sprite.uvMin.y, sprite.uvMin.y + c, sprite.uvMax.y - c, sprite.uvMax.y};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Where two corners meet, the piece between them has no extent. A 60 by 40 rectangle gets
      // corners of 20, so its middle row is empty and six pieces are drawn.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      AddQuad(ctx, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, DrawColor(),
              sprite.texture);
    }
}

void RawImage::Build(const UiDrawContext& ctx) {
  RectTransform* rt = GetRectTransform();
  if (!rt) return;
  UiRect r = rt->GetRect();
  Vec2 uv0{uvRect.x, uvRect.y}, uv1{uvRect.x + uvRect.z, uvRect.y + uvRect.w};
  AddQuad(ctx, r.min, r.Max(), uv0, uv1, DrawColor(), texture);
}

}  // namespace engine
