#include "text_contrast.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace quillo::test {
namespace {

engine::Color Over(engine::Color top, engine::Color under) {
  engine::Color c = engine::Lerp(under, top, top.a);
  c.a = 1;
  return c;
}

// Whether an image covers a screen point: its rectangle, less the cut-off corners of a rounded
// one (as the engine slices it: corners a quarter round of the shorter half side, at most 48
// canvas units) and all outside the ellipse of a circle.
bool Covers(const engine::Image& img, const engine::UiRect& r, engine::Vec2 p) {
  if (!r.Contains(p)) return false;
  const engine::RectTransform* rt = img.GetRectTransform();
  const float canvasWidth = rt ? rt->GetRect().size.x : 0;
  const float toScreen = canvasWidth > 0 ? r.size.x / canvasWidth : 1;
  engine::Vec2 half = r.size * 0.5f, d = p - r.Center();
  if (img.shape == "circle") return (d.x * d.x) / (half.x * half.x) + (d.y * d.y) / (half.y * half.y) <= 1;
  if (img.shape != "rounded") return true;
  const float corner = std::min({half.x, half.y, 48 * toScreen});
  engine::Vec2 in(std::max(0.0f, std::fabs(d.x) - (half.x - corner)), std::max(0.0f, std::fabs(d.y) - (half.y - corner)));
  return in.Magnitude() <= corner;
}

// The box a label's letters take on the screen (its rectangle when nothing is measured):
// the laid-out lines, placed in the rectangle by the label's alignment.
engine::UiRect InkBox(const engine::Text& text, const engine::UiRect& screen) {
  engine::Font* font = engine::Font::Default();
  const engine::RectTransform* rt = text.GetRectTransform();
  if (!font || !rt || rt->GetRect().size.x <= 0) return screen;
  const engine::UiRect local = rt->GetRect();
  const engine::TextLines laid = engine::BreakLines(*font, text.GetShownText(), text.fontSize, local.size.x, text.wrap);
  float widest = 0;
  for (const auto& line : laid.lines) widest = std::max(widest, line.width);
  const float k = screen.size.x / local.size.x;
  engine::Vec2 ink(std::min(widest * k, screen.size.x),
                   std::min(static_cast<float>(laid.lines.size()) * static_cast<float>(text.fontSize) * k, screen.size.y));
  const int a = static_cast<int>(text.alignment), column = a % 3, row = a / 3;
  engine::Vec2 at(screen.min.x + (screen.size.x - ink.x) * 0.5f * static_cast<float>(column),
                  screen.min.y + (screen.size.y - ink.y) * 0.5f * static_cast<float>(2 - row));
  return {at, ink};
}

}  // namespace

float Contrast(engine::Color a, engine::Color b) {
  auto luminance = [](engine::Color c) {
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
  };
  float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

void TextCheck::Walk(const engine::Transform& t, const std::string& where) {
  if (!t.GetObject().ActiveInHierarchy()) return;
  engine::UiRect r;
  bool placed = engine::ScreenRectOf(t, r);
  if (const auto* img = t.GetObject().GetComponent<engine::Image>(); img && placed) drawn.emplace_back(r, img);
  if (const auto* text = t.GetObject().GetComponent<engine::Text>(); text && placed && text->color.a > 0.5f &&
                                                                      !text->GetText().empty())
    Check(*text, r, where + "/" + t.GetObject().GetName());
  for (const engine::Transform* c : t.Children()) Walk(*c, where + "/" + t.GetObject().GetName());
}

void TextCheck::Check(const engine::Text& text, const engine::UiRect& r, const std::string& where) {
  const engine::UiRect ink = InkBox(text, r);
  const engine::Vec2 inset = ink.size * 0.15f;  // letters do not fill their box's corners
  const engine::Vec2 lo = ink.min + inset, hi = ink.Max() - inset;
  for (engine::Vec2 at : {ink.Center(), lo, hi, engine::Vec2(lo.x, hi.y), engine::Vec2(hi.x, lo.y)})
    for (engine::Color backdrop : backdrops) {
      engine::Color under = backdrop;
      for (const auto& [rect, img] : drawn)
        if (Covers(*img, rect, at)) under = Over(img->color, under);
      if (float c = Contrast(Over(text.color, under), under); c < 4.5f) {
        faults.push_back(where + " \"" + text.GetShownText() + "\" " + std::to_string(c).substr(0, 4) + ":1");
        return;
      }
    }
}

}  // namespace quillo::test
