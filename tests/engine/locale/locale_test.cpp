// The interface language: switching between the source language and a catalogue in the
// content folder, what a bad language or file does, and which language the system locale asks for.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/core/app_paths.h"
#include "engine/locale/locale.h"
#include "harness.h"

namespace {

class LocaleTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the harness already has its data folder. en.po has
  // a header and two entries, fr.po lacks the pattern, broken.po stops after a msgid, and
  // notes.txt is there to be ignored.
  LocaleTest() {
    std::filesystem::create_directories(h.DataDir() / "content" / "Locale");
    Write("en.po", "msgid \"\"\nmsgstr \"X-Language-Name: English\\n\"\n\nmsgid \"设置\"\nmsgstr \"Settings\"\n\n"
                   "msgid \"第{0}名  第{1}关\"\nmsgstr \"Level {1}, place {0}\"\n");
    Write("fr.po", "msgid \"\"\nmsgstr \"X-Language-Name: Français\\n\"\n\nmsgid \"设置\"\nmsgstr \"Réglages\"\n");
    Write("broken.po", "msgid \"设置\"\n");
    Write("notes.txt", "not a catalogue");
    engine::AppPaths::Get().SetContentRoot((h.DataDir() / "content").string());
  }
  // Locale and AppPaths are shared by the whole process, so a language or root left set would leak
  // into the next test. The first check of the switching test counts on starting in "zh".
  ~LocaleTest() override {
    engine::Locale::Get().SetLanguage(engine::Locale::kSourceLanguage);
    engine::AppPaths::Get().SetContentRoot("");
  }
  // The temporary stream is closed at the end of the statement, so the file is complete on disk
  // when this returns.
  void Write(const char* name, const char* text) { std::ofstream(h.DataDir() / "content" / "Locale" / name) << text; }

  quillo::test::Harness h;
  engine::Locale& locale = engine::Locale::Get();
};

TEST_F(LocaleTest, SwitchesBetweenTheSourceTextsAndACatalogue) {
  // Named variables, because Translate returns a reference that can be its own argument, which
  // must then outlive the result.
  const std::string settings = "设置", coins = "123";
  EXPECT_EQ(locale.Language(), "zh");
  // Compares addresses: in the source language there is no lookup result and no copy, just the
  // same string handed back.
  EXPECT_EQ(&locale.Translate(settings), &settings) << "the source language shows the text itself";

  const auto before = locale.Generation();
  ASSERT_TRUE(locale.SetLanguage("en"));
  EXPECT_EQ(locale.Language(), "en");
  // Only growth is checked, not a step of one, so callers should compare generations and not count
  // them.
  EXPECT_GT(locale.Generation(), before);
  EXPECT_EQ(locale.Translate(settings), "Settings");
  EXPECT_EQ(locale.Translate(coins), "123") << "a text with no entry passes through";

  ASSERT_TRUE(locale.SetLanguage("fr"));
  EXPECT_EQ(locale.Translate(settings), "Réglages");
  ASSERT_TRUE(locale.SetLanguage("zh"));
  EXPECT_EQ(locale.Translate(settings), "设置");
  // Going back to the source language empties the table, so no French entry can linger.
  EXPECT_TRUE(locale.Table().Entries().empty());
}

TEST_F(LocaleTest, ALanguageWithNoGoodCatalogueChangesNothing) {
  ASSERT_TRUE(locale.SetLanguage("en"));
  // "../Locale/en" leads back to the good en.po if it is simply joined to the folder, so a missing
  // file can't be the reason for refusing it: the name itself must be rejected. Each failure logs
  // one error and leaves both the language and its texts in place.
  for (const char* bad : {"de", "broken", "../Locale/en", "en/../../x", "", "notes.txt"}) {
    h.ClearLogs();
    EXPECT_FALSE(locale.SetLanguage(bad)) << bad;
    EXPECT_EQ(locale.Language(), "en") << bad;
    EXPECT_EQ(locale.Translate("设置"), "Settings") << bad;
    EXPECT_EQ(h.Count(engine::LogLevel::Error), 1) << bad;
    if (std::string(bad) == "broken") {
      EXPECT_TRUE(h.Logged("broken.po line 1: an entry needs both msgid and msgstr"));
    }
  }
}

TEST_F(LocaleTest, ListsTheLanguagesTheContentHasWithTheirOwnNames) {
  // The source language comes first though it has no file, and the others follow by name.
  // broken.po is listed too, so being available doesn't promise that SetLanguage will succeed.
  EXPECT_EQ(locale.Available(), (std::vector<std::string>{"zh", "broken", "en", "fr"}));
  EXPECT_EQ(locale.NativeName("zh"), "中文");
  EXPECT_EQ(locale.NativeName("en"), "English");
  EXPECT_EQ(locale.NativeName("fr"), "Français");
  ASSERT_TRUE(locale.SetLanguage("fr"));
  EXPECT_EQ(locale.NativeName("en"), "English") << "read from its own file while another is shown";
}

TEST_F(LocaleTest, APatternIsTranslatedAndItsPlacesFilledWithTheValuesAsTheyAre) {
  struct Case { const char* language; const char* pattern; std::vector<std::string> values; const char* shown; };
  // The pattern is translated first and filled afterwards. With "3" and "12", "Level {1}, place
  // {0}" becomes "Level 12, place 3". Filling first would give a text the catalogue has no entry
  // for.
  const Case cases[] = {
      {"zh", "第{0}名  第{1}关", {"3", "12"}, "第3名  第12关"},
      {"en", "第{0}名  第{1}关", {"3", "12"}, "Level 12, place 3"},   // the translation orders the places
      {"en", "我：{0}", {"设置"}, "我：设置"},                          // no entry; a value is never translated
      {"en", "{0}{0} {1}", {"a"}, "aa {1}"},                             // a place with no value stays
      {"en", "{x} {} {12345} {", {"a"}, "{x} {} {12345} {"},           // not places
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(locale.SetLanguage(c.language));
    EXPECT_EQ(locale.Format(c.pattern, c.values), c.shown) << c.language << " " << c.pattern;
  }
}

// LANGUAGE is a list tried from left to right, then the first one set of LC_ALL, LC_MESSAGES and
// LANG decides. Country, encoding and modifier are dropped, so en_GB.UTF-8@euro asks for en. With
// LANGUAGE=de:fr and LANG=en_US.UTF-8, neither de nor fr is on offer and en comes from LANG.
TEST(LanguageFromEnvironment, FollowsTheOrderGettextReadsTheLocaleIn) {
  using Env = std::map<std::string, std::string>;
  struct Case { Env env; const char* language; };
  const Case cases[] = {
      {{}, "zh"},                                                      // nothing set: the default
      {{{"LANG", "C.UTF-8"}}, "zh"},
      {{{"LANG", "POSIX"}}, "zh"},
      {{{"LANG", "en_US.UTF-8"}}, "en"},
      {{{"LANG", "en_GB.UTF-8@euro"}}, "en"},
      {{{"LANG", "zh_CN.UTF-8"}}, "zh"},
      {{{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_AU.UTF-8"}}, "en"},  // messages over LANG
      {{{"LC_MESSAGES", "en_AU.UTF-8"}, {"LC_ALL", "zh_TW.UTF-8"}}, "zh"}, // LC_ALL over both
      {{{"LANG", "de_DE.UTF-8"}}, "zh"},                                 // a language we lack
      {{{"LANGUAGE", "de:en"}, {"LANG", "zh_CN.UTF-8"}}, "en"},          // the first we have
      {{{"LANGUAGE", "de:fr"}, {"LANG", "en_US.UTF-8"}}, "en"},          // then the locale
      {{{"LANGUAGE", "en"}, {"LANG", "C"}}, "en"},                       // counted in C too
      {{{"LANGUAGE", "::"}, {"LC_ALL", "en_CA"}}, "en"},
  };
  for (const auto& c : cases) {
    // Stands in for getenv, with null for a variable that isn't set. This lets the cases run
    // without touching the real environment, and the pointers stay valid as long as the case's map
    // does.
    auto read = [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    std::string shown;
    for (const auto& [k, v] : c.env) shown += k + "=" + v + " ";
    EXPECT_EQ(engine::LanguageFromEnvironment({"zh", "en"}, "zh", read), c.language) << shown;
  }
}

}  // namespace
