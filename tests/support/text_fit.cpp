#include "text_fit.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace quillo::test {

bool HasChinese(const std::string& text) {
  for (uint32_t c : engine::DecodeUtf8(text))
    if ((c >= 0x3000 && c <= 0x303F) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF)) return true;
  return false;
}

// Measures a label as the renderer lays it out: at the pixel size it covers on the screen,
// broken into lines by the engine's line breaker. Empty when it fits.
std::string Misfit(const engine::Text& t, const engine::Canvas& canvas) {
  const std::string& shown = t.GetShownText();
  auto* rt = t.GetRectTransform();
  engine::Font* font = engine::Font::Default();
  if (shown.empty() || !rt || !font) return "";
  const engine::Mat4 toCanvas = engine::ToCanvasMatrix(t.GetTransform(), canvas);
  const float unitsToPixels =
      (toCanvas.MultiplyPoint3x4({1, 0, 0}) - toCanvas.MultiplyPoint3x4({0, 0, 0})).Magnitude() * canvas.ScaleFactor();
  const int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(t.fontSize) * unitsToPixels)));
  const float k = static_cast<float>(pixels) / static_cast<float>(t.fontSize);
  const engine::UiRect r = rt->GetRect();
  const float width = r.size.x * k, height = r.size.y * k;
  const engine::TextLines laid = engine::BreakLines(*font, shown, pixels, width, t.wrap);
  std::ostringstream why;
  float widest = 0;
  for (size_t i = 0; i < laid.lines.size(); ++i) {
    widest = std::max(widest, laid.lines[i].width);
    // A wrapped line must end at a space, a line break or a Chinese character, not in a word.
    const auto& line = laid.lines[i];
    if (i + 1 < laid.lines.size() && line.end < laid.codepoints.size()) {
      auto latin = [](uint32_t c) { return c < 0x2E80 && c != ' ' && c != '\n'; };
      if (line.end > line.begin && latin(laid.codepoints[line.end - 1]) && latin(laid.codepoints[line.end]))
        why << "a word is broken after line " << i + 1 << "; ";
    }
  }
  const float tall = font->LineHeight(pixels) * t.lineSpacing * static_cast<float>(laid.lines.size());
  if (widest > width + 1) why << "needs " << widest << " px of width, has " << width << "; ";
  if (tall > height + 1) why << "needs " << tall << " px of height (" << laid.lines.size() << " lines), has " << height;
  return why.str();
}

}  // namespace quillo::test
