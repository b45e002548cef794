// Trimming and replacing: the ends and the inside of a text, and the cases that could loop.
#include <gtest/gtest.h>

#include "engine/core/text_edit.h"

namespace {

TEST(TextEdit, TrimTakesWhiteSpaceOffBothEndsOnly) {
  EXPECT_EQ(engine::Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(engine::Trim(" \n\t "), "");
  EXPECT_EQ(engine::Trim(""), "");
}

TEST(TextEdit, ReplaceAllReplacesEachOccurrenceOnceAndNeverLoops) {
  struct Row { const char* text; const char* from; const char* to; const char* want; } rows[] = {
      {"a:b:c", ":", ".", "a.b.c"},
      {"aaa", "a", "aa", "aaaaaa"},      // what was put in is not read again
      {"x at y at z", " at ", "\n", "x\ny\nz"},
      {"abc", "", "", "abc"},            // an empty part changes nothing (it would never end)
      {"abc", "", "-", "abc"},
      {"abc", "abc", "", ""},
  };
  for (const Row& r : rows) EXPECT_EQ(engine::ReplaceAll(r.text, r.from, r.to), r.want) << r.text << " / " << r.from;
}

}  // namespace
