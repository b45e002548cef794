// Texts counted and cut in 16-bit units.
#include "game/play/text_units.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using proQuillo::Utf16Length;
using proQuillo::Utf16Substring;

TEST(TextUnits, LengthCountsSixteenBitUnits) {
  struct Case {
    std::string text;
    size_t units;
  };
  const std::vector<Case> cases = {
      {"", 0},
      {"abc", 3},
      {"暂无视频广告", 6},           // three-byte characters are one unit each
      {"é", 1},                     // two bytes, one unit
      {"\xF0\x9F\x98\x80", 2},       // an emoji: four bytes, a surrogate pair
      {"a\xF0\x9F\x8E\x88" "b", 4},
      {"\xFF", 1},                   // a stray byte decodes to one replacement character
      {"\xE6\x9A", 2},               // a cut-off sequence: each byte is one
      {"\xC0\xAF", 2},               // an overlong form is not a character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Utf16Length(c.text), c.units);
  }
}

TEST(TextUnits, SubstringCutsByUnitsAndKeepsWholeCharacters) {
  const std::string pop = "a\xF0\x9F\x8E\x88" "bc";  // units: a, pair, pair, b, c
  struct Case {
    size_t start, count;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {0, 1, "a"},
      {0, 3, "a\xF0\x9F\x8E\x88"},
      {0, 2, "a"},             // the pair would be split: left out
      {2, 2, "b"},             // starting inside the pair skips it
      {1, 2, "\xF0\x9F\x8E\x88"},
      {3, 100, "bc"},
      {5, 1, ""},
      {0, std::string::npos, pop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "+" << c.count);
    EXPECT_EQ(Utf16Substring(pop, c.start, c.count), c.expected);
  }
  EXPECT_EQ(Utf16Substring("暂无视频广告", 2, 2), "视频");
}

}  // namespace
