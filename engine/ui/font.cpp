/*
 * Opens a font with FreeType and turns its characters into white pictures in one square atlas
 * texture, each rendered when it is first asked for. GetGlyph looks a glyph up by character and
 * pixel size; on a miss it renders it, has Place find room and copies the pixels in. The face
 * holds one size at a time, so UseSize must run before rendering or reading metrics. Default
 * shares one font program-wide until SetDefaultPath starts a new search.
 */
#include <cstdlib>
#include <filesystem>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/log.h"
#include "engine/ui/text.h"

namespace engine {
namespace {
constexpr int kAtlasSize = 1024;

struct DefaultFont {
  std::string path;              // set by SetDefaultPath
  std::unique_ptr<Font> font;
  bool tried = false;            // the search ran (and logged, when it failed)
};
DefaultFont& Fallback() {
  static DefaultFont d;
  return d;
}
}  // namespace

Font::~Font() {
  // The face goes before the library: FT_Done_FreeType also discards the faces still open in it,
  // so the other order would release the face twice.
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

std::vector<std::string> Font::SystemCandidates() {
  return {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

std::unique_ptr<Font> Font::Open(const std::string& path) {
  std::unique_ptr<Font> font(new Font());
  font->path_ = path;
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib)) {
    Log::Error("Font: FreeType did not start");
    return nullptr;
  }
  font->library_ = lib;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &face)) {
    Log::Error("Font: cannot open " + path);
    return nullptr;
  }
  font->face_ = face;
  font->atlas_ = std::make_shared<Texture>(kAtlasSize, kAtlasSize);
  return font;
}

Font* Font::Default() {
  DefaultFont& d = Fallback();
  // A failed search is remembered too: later calls return null without going to the disk or the
  // log again.
  if (d.font || d.tried) return d.font.get();
  d.tried = true;
  std::vector<std::string> tried;
  auto attempt = [&](const std::string& p) {
    if (p.empty() || d.font) return;
    tried.push_back(p);
    if (std::filesystem::exists(p)) d.font = Open(p);
  };
  if (!d.path.empty()) {
    attempt(d.path);  // a chosen font is not silently replaced by another
  } else {
    if (const char* env = std::getenv("QUILLO_FONT")) attempt(env);
    for (const std::string& p : SystemCandidates()) attempt(p);
  }
  if (!d.font) {
    std::string list;
    for (auto& p : tried) list += (list.empty() ? "" : ", ") + p;
    Log::Error("Text: no font could be opened (tried " + list + "); text labels are not drawn");
  }
  return d.font.get();
}

void Font::SetDefaultPath(std::string path) {
  DefaultFont& d = Fallback();
  d.path = std::move(path);
  // Pointers handed out by Default end here. The next call opens the new path, or runs the system
  // search when the path is empty.
  d.font.reset();
  d.tried = false;
}

void Font::UseSize(int pixels) {
  if (sizeNow_ == pixels) return;
  FT_Set_Pixel_Sizes(static_cast<FT_Face>(face_), 0, static_cast<FT_UInt>(pixels));
  sizeNow_ = pixels;
}

float Font::LineHeight(int pixels) {
  auto it = metrics_.find(pixels);
  if (it == metrics_.end()) {
    UseSize(pixels);
    // FreeType gives these in 64ths of a pixel: a height of 1216 becomes 19.
    FT_Size_Metrics& m = static_cast<FT_Face>(face_)->size->metrics;
    it = metrics_.emplace(pixels, std::pair<float, float>{static_cast<float>(m.height) / 64, static_cast<float>(m.ascender) / 64}).first;
  }
  return it->second.first;
}

float Font::Ascender(int pixels) {
  LineHeight(pixels);
  return metrics_[pixels].second;
}

// Packs glyphs left to right on shelves, each as tall as its tallest glyph, with one pixel left
// free between neighbours. A glyph 30 wide at shelfX_ 1000 would need 1031 pixels, so it opens a
// new shelf below. False means that no height is left or that the glyph is too big even for an
// empty atlas.
bool Font::Place(int w, int h, int& x, int& y) {
  if (w + 2 > kAtlasSize || h + 2 > kAtlasSize) return false;
  if (shelfX_ + w + 1 > kAtlasSize) {
    shelfY_ += shelfH_ + 1;
    shelfX_ = 1;
    shelfH_ = 0;
  }
  if (shelfY_ + h + 1 > kAtlasSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfH_ = std::max(shelfH_, h);
  return true;
}

const Font::Glyph* Font::GetGlyph(uint32_t codepoint, int pixels) {
  uint64_t key = (static_cast<uint64_t>(pixels) << 32) | codepoint;
  // An entry with neither advance nor width marks a missing glyph and gives null. A space has an
  // advance but no picture, so it is still returned.
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.advance > 0 || it->second.width > 0 ? &it->second : nullptr;
  FT_Face face = static_cast<FT_Face>(face_);
  UseSize(pixels);
  Glyph g;
  FT_UInt index = FT_Get_Char_Index(face, codepoint);
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER)) {
    glyphs_[key] = g;  // remembered as missing
    return nullptr;
  }
  FT_GlyphSlot slot = face->glyph;
  g.width = static_cast<int>(slot->bitmap.width);
  g.height = static_cast<int>(slot->bitmap.rows);
  g.bearingX = slot->bitmap_left;
  g.bearingY = slot->bitmap_top;
  g.advance = static_cast<float>(slot->advance.x) / 64;
  if (g.width > 0 && g.height > 0) {
    int x = 0, y = 0;
    if (!Place(g.width, g.height, x, y)) {
      // Full: start a fresh atlas; glyphs are made again as they are met.
      glyphs_.clear();
      std::vector<uint8_t>& cleared = atlas_->MutablePixels();
      std::fill(cleared.begin(), cleared.end(), 0);
      shelfX_ = shelfY_ = 1;
      shelfH_ = 0;
      if (!Place(g.width, g.height, x, y)) return nullptr;
    }
    std::vector<uint8_t>& px = atlas_->MutableRows(y, g.height);  // rows from the top down
    for (int row = 0; row < g.height; ++row)
      for (int col = 0; col < g.width; ++col) {
        uint8_t* p = &px[(static_cast<size_t>(y + row) * kAtlasSize + static_cast<size_t>(x + col)) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = slot->bitmap.buffer[row * slot->bitmap.pitch + col];
      }
    float s = static_cast<float>(kAtlasSize);
    // Atlas rows run down while v runs up, so the glyph's bottom edge gives uvMin: 20 rows placed
    // at y 1 span v from 1 - 21/1024 to 1 - 1/1024.
    g.uvMin = {static_cast<float>(x) / s, 1 - static_cast<float>(y + g.height) / s};
    g.uvMax = {static_cast<float>(x + g.width) / s, 1 - static_cast<float>(y) / s};
  }
  return &(glyphs_[key] = g);
}

}  // namespace engine
