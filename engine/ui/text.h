#pragma once
// Text labels and the fonts that draw them: UTF-8 text (Latin and Chinese), size, colour,
// alignment and word wrapping, rasterised with FreeType into a glyph atlas. A label holds its
// text in the source language and shows it through the string table of the interface
// language (engine/locale), so a language switch reaches every label on its next frame.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/graphic.h"

namespace engine {

class Font {
 public:
  struct Glyph {
    Vec2 uvMin, uvMax;     // in the atlas, (0,0) its bottom-left
    int width = 0, height = 0;
    int bearingX = 0;      // pen to the bitmap's left edge
    int bearingY = 0;      // baseline to the bitmap's top edge
    float advance = 0;     // pen movement, pixels
  };

  ~Font();
  // The font labels use: the path set with SetDefaultPath, else $QUILLO_FONT, else the first
  // system font that exists (the CJK font first). Null when none opens; that is logged once
  // and labels draw nothing.
  static Font* Default();
  // An empty path goes back to the search above. Forgets the open font.
  static void SetDefaultPath(std::string path);
  static std::vector<std::string> SystemCandidates();
  // Null with a log line when the file cannot be opened as a font.
  static std::unique_ptr<Font> Open(const std::string& path);

  // The glyph at a pixel size; null when the font has none (it is then skipped).
  const Glyph* GetGlyph(uint32_t codepoint, int pixels);
  float LineHeight(int pixels);
  float Ascender(int pixels);
  const std::shared_ptr<Texture>& Atlas() const { return atlas_; }
  const std::string& Path() const { return path_; }

 private:
  Font() = default;
  void UseSize(int pixels);
  bool Place(int w, int h, int& x, int& y);  // room in the atlas, shelf by shelf

  std::string path_;
  void* library_ = nullptr;   // FT_Library
  void* face_ = nullptr;      // FT_Face
  int sizeNow_ = 0;
  std::unordered_map<uint64_t, Glyph> glyphs_;  // (pixels << 32 | codepoint); width 0: none
  std::unordered_map<int, std::pair<float, float>> metrics_;  // pixels -> line height, ascender
  std::shared_ptr<Texture> atlas_;
  int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
};

enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

// A text broken into lines for a width (pixels); line ranges index the decoded codepoints.
struct TextLines {
  std::vector<uint32_t> codepoints;
  struct Line { size_t begin = 0, end = 0; float width = 0; };
  std::vector<Line> lines;
};
std::vector<uint32_t> DecodeUtf8(const std::string& text);
TextLines BreakLines(Font& font, const std::string& text, int pixels, float maxWidth, bool wrap);

class Text : public Graphic {
 public:
  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // What the label draws: the translation of its text, or the text itself when it is not
  // localised or has no entry.
  const std::string& GetShownText() const;

  // File fields.
  int fontSize = 14;                         // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;                          // break lines at the rectangle's width
  float lineSpacing = 1;
  bool localize = true;                      // false: names, numbers and texts shown as set

  void Build(const UiDrawContext& ctx) override;
  // Never done: the text may change, or the font be chosen again.
  bool Prepare(const RectTransform* rect) override;

 private:
  friend void RegisterUiComponents();
  std::string text_;
};

}  // namespace engine
