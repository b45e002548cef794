// Reading .po catalogues: what becomes an entry, what is left out as msgfmt leaves it out, and
// where a broken file is reported.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/locale/locale.h"

namespace {

using Entries = std::map<std::string, std::string>;

// Copies the entries into a sorted map, so the comparisons don't depend on the order in which the
// table holds them.
Entries Read(const engine::StringTable& t) { return {t.Entries().begin(), t.Entries().end()}; }

TEST(StringTable, ReadsEntriesAsMsgfmtWould) {
  struct Case { const char* name; const char* po; Entries entries; };
  // A few rules are easy to miss. The last entry may end without a newline. A fuzzy flag drops
  // only the entry right after it, and other flags such as c-format drop nothing. A context is
  // joined to the text with the byte 4, as gettext does, so "关" can have two translations side by
  // side.
  const Case cases[] = {
      {"plain entries, comments and blank lines",
       "# a translator's note\n#: PanelMain.json\nmsgid \"返回\"\nmsgstr \"Back\"\n\n\nmsgid \"关\"\nmsgstr \"Off\"\n",
       {{"返回", "Back"}, {"关", "Off"}}},
      {"strings continued over lines, with escapes",
       "msgid \"\"\n\"第一行\\n\"\n\"第二行\"\nmsgstr \"\"\n\"Line one\\n\"\n\"Line \\\"two\\\" \\\\ \\t end\"\n",
       {{"第一行\n第二行", "Line one\nLine \"two\" \\ \t end"}}},
      {"an entry needs no blank line before the next one",
       "msgid \"a\"\nmsgstr \"A\"\nmsgid \"b\"\nmsgstr \"B\"",
       {{"a", "A"}, {"b", "B"}}},
      {"untranslated and fuzzy entries are left out",
       "msgid \"a\"\nmsgstr \"\"\n\n#, fuzzy\nmsgid \"b\"\nmsgstr \"B?\"\n\n#, c-format\nmsgid \"c\"\nmsgstr \"C\"\n",
       {{"c", "C"}}},
      {"a context keys the entry apart from the bare text",
       "msgctxt \"toggle\"\nmsgid \"关\"\nmsgstr \"Off\"\n\nmsgid \"关\"\nmsgstr \"Close\"\n",
       {{"toggle\x04关", "Off"}, {"关", "Close"}}},
      {"plural forms are read and left out",
       "msgid \"one coin\"\nmsgid_plural \"coins\"\nmsgstr[0] \"x\"\nmsgstr[1] \"y\"\n\nmsgid \"z\"\nmsgstr \"Z\"\n",
       {{"z", "Z"}}},
      {"a byte-order mark and Windows line ends",
       "\xEF\xBB\xBFmsgid \"a\"\r\nmsgstr \"A\"\r\n", {{"a", "A"}}},
  };
  for (const auto& c : cases) {
    engine::StringTable t;
    std::string error;
    EXPECT_TRUE(t.Parse(c.po, &error)) << c.name << ": " << error;
    EXPECT_EQ(Read(t), c.entries) << c.name;
  }
}

TEST(StringTable, TheHeaderIsNoEntryButItsFieldsAreRead) {
  engine::StringTable t;
  // Called without the error argument, which is optional. The entry with the empty msgid is the
  // header, and its fields are the lines of its translation.
  ASSERT_TRUE(t.Parse("msgid \"\"\nmsgstr \"\"\n\"Language: en\\n\"\n\"X-Language-Name: English\\n\"\n\n"
                      "msgid \"设置\"\nmsgstr \"Settings\"\n"));
  EXPECT_EQ(t.HeaderField("Language"), "en");
  EXPECT_EQ(t.HeaderField("X-Language-Name"), "English");
  // An absent field reads as an empty text, so a caller can't tell it from one that is present but
  // empty.
  EXPECT_EQ(t.HeaderField("Language-Team"), "");
  EXPECT_EQ(Read(t), (Entries{{"设置", "Settings"}}));
  ASSERT_NE(t.Find("设置"), nullptr);
  EXPECT_EQ(*t.Find("设置"), "Settings");
  // A lookup with a context doesn't fall back to the entry without one.
  EXPECT_EQ(t.Find("设置", "title"), nullptr);
}

TEST(StringTable, ABrokenFileNamesItsLineAndLeavesNothing) {
  struct Case { const char* po; const char* line; };
  const Case cases[] = {
      {"msgid \"a\"\nmsgstr \"A\"\n\nmsgid \"b\"\n\n", "line 4:"},            // no msgstr
      {"\"stray\"\nmsgid \"a\"\nmsgstr \"A\"\n", "line 1:"},                  // a string before any keyword
      {"msgid \"a\"\nmsgstr \"A\\q\"\n", "line 2:"},                          // an unknown escape
      {"msgid \"a\nmsgstr \"A\"\n", "line 1:"},                                // an unclosed quote
      {"msgid \"a\"\nmsgstr \"A\"\nmsgid \"a\"\nmsgstr \"B\"\n", "line 3:"},   // the same text twice
      {"msgid \"a\"\nmsgstr \"A\"\nmsgstr \"B\"\n", "line 3:"},                // two translations
      {"msgid \"a\"\nmsgtxt \"A\"\n", "line 2:"},                              // a misspelt keyword
  };
  for (const auto& c : cases) {
    engine::StringTable t;
    // A good catalogue is loaded first, so the empty table at the end proves that a failed Parse
    // also drops what was there before.
    ASSERT_TRUE(t.Parse("msgid \"x\"\nmsgstr \"X\"\n"));
    std::string error;
    EXPECT_FALSE(t.Parse(c.po, &error)) << c.po;
    EXPECT_EQ(error.rfind(c.line, 0), 0u) << c.po << " -> " << error;
    EXPECT_TRUE(t.Entries().empty()) << c.po;
  }
}

}  // namespace
