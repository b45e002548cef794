#include "engine/ui/text.h"

#include <cmath>

#include "engine/locale/locale.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {
// Chinese and Japanese scripts and full-width forms break between any two characters.
bool BreaksAnywhere(uint32_t c) { return c >= 0x2E80 && c <= 0xFFEF; }

float Advance(Font& font, uint32_t c, int pixels) {
  const Font::Glyph* g = font.GetGlyph(c, pixels);
  return g ? g->advance : 0.0f;
}
}  // namespace

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= text.size())) {
      out.push_back(0xFFFD);  // a broken byte stands for one replacement character
      ++i;
      continue;
    }
    uint32_t c = extra == 0 ? b : b & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((n & 0xC0) != 0x80) { ok = false; break; }
      c = (c << 6) | (n & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

TextLines BreakLines(Font& font, const std::string& text, int pixels, float maxWidth, bool wrap) {
  TextLines result;
  result.codepoints = DecodeUtf8(text);
  const auto& cps = result.codepoints;
  size_t begin = 0;
  float width = 0;
  size_t breakAt = 0;       // index the line may end before (0: none yet)
  float widthAtBreak = 0;   // width of the line up to breakAt
  auto endLine = [&](size_t end, size_t next) {
    result.lines.push_back({begin, end, width});
    begin = next;
    width = 0;
    breakAt = 0;
  };
  for (size_t i = 0; i < cps.size(); ++i) {
    uint32_t c = cps[i];
    if (c == '\n') {
      endLine(i, i + 1);
      continue;
    }
    float a = Advance(font, c, pixels);
    if (wrap && maxWidth > 0 && width + a > maxWidth && i > begin && c != ' ') {
      if (breakAt > begin) {
        // Back to the last opening; what came after it starts the next line.
        size_t next = breakAt;
        while (next < i && cps[next] == ' ') ++next;
        result.lines.push_back({begin, breakAt, widthAtBreak});
        begin = next;
        width = 0;
        for (size_t k = next; k < i; ++k) width += Advance(font, cps[k], pixels);
        breakAt = 0;
      } else {
        endLine(i, i);
      }
    }
    if (c == ' ' && i > begin) {
      breakAt = i;
      widthAtBreak = width;
    } else if (BreaksAnywhere(c) && i > begin) {
      breakAt = i;
      widthAtBreak = width;
    }
    width += a;
    if (BreaksAnywhere(c)) {
      breakAt = i + 1;
      widthAtBreak = width;
    }
  }
  result.lines.push_back({begin, cps.size(), width});
  // Trailing spaces do not count towards alignment.
  for (auto& line : result.lines)
    while (line.end > line.begin && cps[line.end - 1] == ' ') {
      line.width -= Advance(font, ' ', pixels);
      --line.end;
    }
  return result;
}

const std::string& Text::GetShownText() const {
  return localize ? Locale::Get().Translate(text_) : text_;
}

// Done once the font is found; until then (no text yet, or no font) it looks again.
bool Text::Prepare(const RectTransform* rect) {
  return !text_.empty() && fontSize > 0 && rect && Font::Default();
}

void Text::Build(const UiDrawContext& ctx) {
  if (text_.empty() || fontSize <= 0) return;
  RectTransform* rt = GetRectTransform();
  if (!rt) return;
  Font* font = Font::Default();
  if (!font) return;
  UiRect r = rt->GetRect();
  // Rasterise at the size the text covers on screen, so it stays sharp at any scale.
  Vec3 xAxis = ctx.toCanvas.MultiplyPoint3x4({1, 0, 0}) - ctx.toCanvas.MultiplyPoint3x4({0, 0, 0});
  float unitsToPixels = xAxis.Magnitude() * ctx.canvas->ScaleFactor();
  if (unitsToPixels <= 0) return;
  int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * unitsToPixels)));
  float k = static_cast<float>(pixels) / static_cast<float>(fontSize);  // pixels per local unit
  TextLines laid = BreakLines(*font, GetShownText(), pixels, r.size.x * k, wrap);

  float lineHeight = font->LineHeight(pixels) * lineSpacing;
  float blockHeight = lineHeight * static_cast<float>(laid.lines.size());
  int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  // Top of the block, in pixels down from the rectangle's top.
  float top = row == 0 ? 0 : row == 1 ? (r.size.y * k - blockHeight) / 2 : r.size.y * k - blockHeight;
  float ascender = font->Ascender(pixels);
  auto atlas = font->Atlas();
  Color c = DrawColor();
  for (size_t li = 0; li < laid.lines.size(); ++li) {
    const auto& line = laid.lines[li];
    float x = column == 0 ? 0 : column == 1 ? (r.size.x * k - line.width) / 2 : r.size.x * k - line.width;
    float baseline = top + static_cast<float>(li) * lineHeight + ascender;
    for (size_t i = line.begin; i < line.end; ++i) {
      const Font::Glyph* g = font->GetGlyph(laid.codepoints[i], pixels);
      if (!g) continue;
      if (g->width > 0) {
        // From pixels down from the top-left corner to local units, y up.
        float left = x + static_cast<float>(g->bearingX), gtop = baseline - static_cast<float>(g->bearingY);
        Vec2 lo{r.min.x + left / k, r.Max().y - (gtop + static_cast<float>(g->height)) / k};
        Vec2 hi{r.min.x + (left + static_cast<float>(g->width)) / k, r.Max().y - gtop / k};
        AddQuad(ctx, lo, hi, g->uvMin, g->uvMax, c, atlas);
      }
      x += g->advance;
    }
  }
}

}  // namespace engine
