/*
 * Checks text from its source string to the quads on screen: font loading, glyph pictures, line
 * breaking, alignment, translation and UTF-8 decoding. Most tests add a label to the fixture's
 * canvas, run a frame and read the server's quads, of which each visible glyph gives one. The
 * canvas is drawn at half scale, so font size 40 means 20 pixels. The font path, language and
 * content root are shared beyond a single test, so tests that change them put them back.
 */
#include <filesystem>
#include <fstream>

#include "engine/core/app_paths.h"
#include "engine/locale/locale.h"
#include "ui_fixture.h"

namespace {
using engine::Vec2;
using quillo::test::UiFixture;

class TextTest : public UiFixture {
 protected:
  // The default path is set through a static function, so one test's choice would otherwise carry
  // over into the next.
  ~TextTest() override { engine::Font::SetDefaultPath(""); }
  engine::Text* Label(const char* text, Vec2 size, int fontSize, engine::TextAnchor align = engine::TextAnchor::UpperLeft) {
    auto* t = Element("Text", canvas, size)->GetObject().AddComponent<engine::Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    t->alignment = align;
    return t;
  }
};

TEST_F(TextTest, AMissingFontIsLoggedOnceAndTextIsSkipped) {
  engine::Font::SetDefaultPath("/nowhere/missing-font.ttf");
  Label("Hello", {400, 100}, 40);
  engine::Image* img = ImageAt("Bg", canvas, {10, 10});
  // Several frames run so that a failed load repeated per frame would show up as more than one log
  // entry.
  h.Frames(5);
  EXPECT_EQ(h.Count(engine::LogLevel::Error, "/nowhere/missing-font.ttf"), 1);
  ASSERT_EQ(ui->Quads().size(), 1u) << "only the image draws";
  EXPECT_EQ(ui->Quads()[0].texture, img->GetSprite() ? img->GetSprite()->texture : nullptr);
}

TEST_F(TextTest, ChineseAndLatinGlyphsDrawFromTheAtlas) {
  engine::Font* font = engine::Font::Default();
  ASSERT_NE(font, nullptr) << "the set-up script installs the CJK font";
  engine::Text* t = Label("金币 Coin", {600, 100}, 40);
  t->color = {1, 0, 0, 0.5f};
  h.Frames(1);
  // Six visible glyphs: two Chinese, four Latin (the space has no picture).
  ASSERT_EQ(ui->Quads().size(), 6u);
  for (const auto& q : ui->Quads()) {
    EXPECT_EQ(q.texture, font->Atlas());
    EXPECT_EQ(q.color, (engine::Color{1, 0, 0, 0.5f}));
    // The quad's part of the atlas holds the glyph's coverage.
    const engine::Texture& atlas = *q.texture;
    // Sums the alpha over the glyph's part of the atlas; an empty or wrongly placed part would
    // give about zero. The factor 1024 turns texture coordinates into texels and must match the
    // atlas's side length.
    float ink = 0;
    for (int y = static_cast<int>(q.uvMin.y * 1024); y < static_cast<int>(q.uvMax.y * 1024); ++y)
      for (int x = static_cast<int>(q.uvMin.x * 1024); x < static_cast<int>(q.uvMax.x * 1024); ++x)
        ink += atlas.GetPixel(x, y).a;
    EXPECT_GT(ink, 5);
  }
  // Left to right, and the Chinese glyphs are about a full em wide (20 pixels at half scale).
  EXPECT_LT(ui->Quads()[0].max.x, ui->Quads()[1].min.x + 1);
  // At 20 pixels per em, 14 leaves room for the blank margin around the glyph.
  EXPECT_GT(ui->Quads()[0].max.x - ui->Quads()[0].min.x, 14);
  EXPECT_NE(font->GetGlyph(U'金', 20), nullptr);
}

TEST_F(TextTest, LinesWrapAtWordsForLatinAndAnywhereForChinese) {
  engine::Font* font = engine::Font::Default();
  ASSERT_NE(font, nullptr);
  struct Case { const char* text; float width; bool wrap; std::vector<std::string> lines; };
  // With wrapping off the width limit of 0 has no effect, so this measures the whole string as one
  // line. The cases add 1 to the result so that rounding cannot push the last glyph over.
  auto width = [&](const char* s) { return engine::BreakLines(*font, s, 20, 0, false).lines[0].width; };
  float two = width("hello world") + 1;
  // The space at a break belongs to neither line. A word too long for the width is cut between
  // letters, with at least one letter on each line.
  const Case cases[] = {
      {"hello world again", two, true, {"hello world", "again"}},
      {"hello world again", two, false, {"hello world again"}},
      {"one\ntwo", 1000, true, {"one", "two"}},
      {"恭喜你皮肤已全部解锁", width("恭喜你皮肤") + 1, true, {"恭喜你皮肤", "已全部解锁"}},
      {"unbreakableword", 10, true, {"u", "n", "b", "r", "e", "a", "k", "a", "b", "l", "e", "w", "o", "r", "d"}},
  };
  for (const Case& c : cases) {
    engine::TextLines laid = engine::BreakLines(*font, c.text, 20, c.width, c.wrap);
    std::vector<std::string> got;
    for (const auto& line : laid.lines) {
      std::string s;
      // A line is a half-open range of code points, encoded here as UTF-8 again for comparison.
      // The three branches write one, two or three bytes, which covers code points below 0x10000:
      // 0x606D becomes E6 81 AD.
      for (size_t i = line.begin; i < line.end; ++i) {
        uint32_t cp = laid.codepoints[i];
        if (cp < 0x80) s += static_cast<char>(cp);
        else if (cp < 0x800) { s += static_cast<char>(0xC0 | (cp >> 6)); s += static_cast<char>(0x80 | (cp & 0x3F)); }
        else { s += static_cast<char>(0xE0 | (cp >> 12)); s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)); s += static_cast<char>(0x80 | (cp & 0x3F)); }
      }
      got.push_back(s);
    }
    EXPECT_EQ(got, c.lines) << c.text;
  }
}

TEST_F(TextTest, AlignmentPlacesTheBlockInsideTheRectangle) {
  ASSERT_NE(engine::Font::Default(), nullptr);
  struct Case { engine::TextAnchor align; float expectLeft, expectRight; };
  // The label is 400 units (200 pixels) wide, centred on the screen's x = 270.
  engine::Text* t = Label("II", {400, 200}, 40);
  for (auto align : {engine::TextAnchor::UpperLeft, engine::TextAnchor::MiddleCenter, engine::TextAnchor::LowerRight}) {
    t->alignment = align;
    h.Frames(1);
    ASSERT_EQ(ui->Quads().size(), 2u);
    // In pixels the label spans x 170 to 370 and y 512 to 612, with y growing upwards. The
    // tolerances allow for the gap between a glyph's quad and the edge of the text block.
    float left = ui->Quads()[0].min.x, right = ui->Quads()[1].max.x;
    float top = ui->Quads()[0].max.y, bottom = ui->Quads()[0].min.y;
    switch (align) {
      case engine::TextAnchor::UpperLeft:
        EXPECT_NEAR(left, 170, 4);
        EXPECT_NEAR(top, 562 + 50, 8);
        break;
      case engine::TextAnchor::MiddleCenter:
        EXPECT_NEAR((left + right) / 2, 270, 3);
        EXPECT_NEAR((top + bottom) / 2, 562, 6);
        break;
      default:
        EXPECT_NEAR(right, 370, 4);
        EXPECT_NEAR(bottom, 562 - 50, 8);
        break;
    }
  }
}

TEST_F(TextTest, LabelsShowTheirTextInTheInterfaceLanguageFromTheNextFrame) {
  ASSERT_NE(engine::Font::Default(), nullptr);
  const auto folder = h.DataDir() / "content";
  std::filesystem::create_directories(folder / "Locale");
  // The stream is a temporary, so the file is closed and complete at the end of this statement,
  // before the language is loaded.
  std::ofstream(folder / "Locale" / "en.po") << "msgid \"设置\"\nmsgstr \"Settings\"\n";
  engine::AppPaths::Get().SetContentRoot(folder.string());
  engine::Text* shown = Label("设置", {600, 100}, 40);
  engine::Text* name = Label("设置", {600, 100}, 40);
  // Both labels hold the same source text, so this flag alone accounts for their different
  // results.
  name->localize = false;
  h.Frames(1);
  EXPECT_EQ(ui->Quads().size(), 4u) << "two Chinese glyphs each";

  ASSERT_TRUE(engine::Locale::Get().SetLanguage("en"));
  h.Frames(1);
  EXPECT_EQ(ui->Quads().size(), 8u + 2u) << "\"Settings\" and the label kept as set";
  EXPECT_EQ(shown->GetText(), "设置") << "the label keeps its source text";
  EXPECT_EQ(shown->GetShownText(), "Settings");
  EXPECT_EQ(name->GetShownText(), "设置");

  engine::Locale::Get().SetLanguage(engine::Locale::kSourceLanguage);
  engine::AppPaths::Get().SetContentRoot("");
  h.Frames(1);
  EXPECT_EQ(ui->Quads().size(), 4u);
}

TEST(Utf8, BrokenBytesBecomeReplacementCharacters) {
  // The lead byte E9 promises two more bytes, but z is not a continuation byte. Only E9 is
  // replaced and z is kept.
  EXPECT_EQ(engine::DecodeUtf8("a\xE9z"), (std::vector<uint32_t>{'a', 0xFFFD, 'z'}));
  // In a sequence cut short, each byte gets its own replacement.
  EXPECT_EQ(engine::DecodeUtf8("\xE4\xBD"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
  EXPECT_EQ(engine::DecodeUtf8("设"), (std::vector<uint32_t>{0x8BBE}));
}

}  // namespace
