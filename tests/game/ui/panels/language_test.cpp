// The English interface: every text a player reads has an entry in the English catalogue and
// no entry is left over; every panel's texts fit their boxes in both languages, measured with
// the engine's own text layout; the settings button switches the language live and stores it,
// and a first run takes the language from the system locale.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/app_paths.h"
#include "engine/locale/locale.h"
#include "game/data/player_keys.h"
#include "game/ui/panel_by_name.h"
#include "game/ui/panel_enter.h"
#include "game/ui/panel_setting.h"
#include "game/ui/panel_store.h"
#include "panels_fixture.h"
#include "text_fit.h"
#include "texts_in_code.h"

namespace proQuillo::paneltest {
namespace {
namespace fs = std::filesystem;
using quillo::test::Misfit;

const fs::path kSource = QUILLO_SOURCE_DIR;

// Where the sources that show texts live: the panels, gameplay, the hub, the update stage's
// screens, the host bridge (its toasts and the desktop host's stand-in screens) and the
// shipped scripts (their text effects).
std::vector<FoundText> CodeTexts() {
  std::vector<FoundText> all;
  for (const char* folder : {"game/ui", "game/play", "game/frame", "platform/host", "hotfix"}) {
    auto found = ShownLiterals(kSource / folder);
    // The folder goes in front because the finder's own location starts below the folder it was
    // given; a failure message then leads to the right source.
    for (auto& f : found) f.where = std::string(folder) + "/" + f.where;
    all.insert(all.end(), found.begin(), found.end());
  }
  for (auto& f : ScriptLiterals(QUILLO_CONTENT_DIR "/ScriptsLua")) all.push_back({f.text, "content/ScriptsLua/" + f.where});
  return all;
}

// Uses EXPECT because an ASSERT can only stand in a function returning void. After a failed load
// the caller therefore carries on with whatever the table holds.
engine::StringTable English() {
  engine::StringTable table;
  EXPECT_TRUE(table.Load(QUILLO_CONTENT_DIR "/Locale/en.po"));
  return table;
}

TEST(EnglishCatalogue, EveryChineseTextAPlayerReadsHasAnEntryAndEveryEntryIsUsed) {
  const engine::StringTable en = English();
  std::vector<FoundText> shown = TemplateTexts(QUILLO_CONTENT_DIR);
  // Counted before the code's texts are appended, so each of the two sources has its own guard
  // below. Without them a wrong path would leave its texts out of the lookup loop unnoticed.
  const size_t fromTemplates = shown.size();
  auto code = CodeTexts();
  shown.insert(shown.end(), code.begin(), code.end());
  ASSERT_GT(fromTemplates, 50u) << "the panel templates were not found";
  ASSERT_FALSE(code.empty()) << "the sources were not found";

  std::set<std::string> used;
  for (const auto& f : shown) {
    if (!HasChinese(f.text)) continue;  // numbers, the game's name, "0%"
    // Recorded before the lookup and as a set, so a text shown in several places counts once. The
    // last loop then goes the other way and reports catalogue entries that no scanned text uses.
    used.insert(f.text);
    const std::string* english = en.Find(f.text);
    EXPECT_NE(english, nullptr) << "no English for \"" << f.text << "\" at " << f.where;
    if (english) {
      EXPECT_FALSE(HasChinese(*english)) << "the English for \"" << f.text << "\" has Chinese in it";
    }
  }
  for (const auto& [source, english] : en.Entries())
    EXPECT_TRUE(used.count(source)) << "\"" << source << "\" (" << english << ") is shown nowhere any more";
}

TEST(EnglishCatalogue, TheFinderSeesShownTextsAndSkipsLogLinesAndComments) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("quillo-texts-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Only two of these literals may be found. The others each try one way to be skipped: comments,
  // log calls (also with the text on the next line), a text without Chinese, and a literal marked
  // (logged). The quote inside a character constant must not be taken for the start of a string.
  std::ofstream(dir / "a.cpp") << "// 注释里的字\n"
                                  "void F() {\n"
                                  "  engine::Log::Info(\"日志\" + std::to_string(1));\n"
                                  "  LogMag::Log(\n      \"也是日志\");\n"
                                  "  ShowTip(\"金币不足~\"); /* 块注释 */\n"
                                  "  const std::string t = \"提示\\n第二行\";\n"
                                  "  char q = '\"'; Label(\"English only\");\n"
                                  "  Fetch(url,\n      \"加载出错\");  // (logged) the error line's prefix\n"
                                  "}\n";
  // The Lua sample has its own traps: a quoted text inside a comment, also after code on the same
  // line, and a single-quoted string holding an escaped quote.
  std::ofstream(dir / "b.lua") << "-- 注释 \"不算\"\n"
                                  "Quillo.Log(\"日志\", n)\n"
                                  "Quillo.ShowTextEffect(\"连击！\", x) -- 注释 \"也不算\"\n"
                                  "local t = '单引\\'号'\n";
  auto found = ShownLiterals(dir);
  auto scripted = ScriptLiterals(dir);
  // Removed before the assertions, because a failing ASSERT leaves the test at once and the folder
  // would stay behind.
  fs::remove_all(dir);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].text, "金币不足~");
  EXPECT_EQ(found[0].where, "a.cpp:6");
  // The sample holds a backslash and an n; the finder must turn them into a real line break, as
  // the catalogue is searched with the text the running game would show.
  EXPECT_EQ(found[1].text, "提示\n第二行");
  ASSERT_EQ(scripted.size(), 2u);
  EXPECT_EQ(scripted[0].text, "连击！");
  EXPECT_EQ(scripted[0].where, "b.lua:3");
  EXPECT_EQ(scripted[1].text, "单引'号");
}

struct Screen { int width, height; };

class LanguageTest : public PanelsTest {
 protected:
  // Language and screen size are process-wide, so both are put back for the tests that run after
  // this one.
  void TearDown() override {
    engine::Locale::Get().SetLanguage(engine::Locale::kSourceLanguage);
    engine::Screen::SetSize(1080, 2248);
    PanelsTest::TearDown();
  }
  // Every label of the open panel that does not fit, and every shown label still in Chinese
  // while the language is another.
  void CheckPanel(const std::string& name, const std::string& context, std::vector<std::string>& faults) {
    // A failing ASSERT leaves only this helper; the caller goes on with the next panel.
    auto panel = Ui().GetPanel("proQuillo." + name);
    ASSERT_NE(panel, nullptr) << name;
    // Callers change a label's text and come straight here without running a frame, so the boxes
    // are laid out anew before anything is measured.
    ui->Layout();
    const auto* c = canvas->GetComponent<engine::Canvas>();
    const bool english = engine::Locale::Get().Language() != engine::Locale::kSourceLanguage;
    for (engine::Text* t : panel->GetGameObject()->GetComponentsInChildren<engine::Text>(true)) {
      std::string where = context + " " + name + " " + t->GetObject().GetName() + " \"" + t->GetShownText() + "\": ";
      // Many labels share a plain name such as Text, so the parent's name is put before it. The
      // cut drops context, panel name and two spaces: for "en 540x1124" and "PanelMain" that is 11
      // + 9 + 2 = 22 characters, and the same prefix is then written again with the parent.
      if (auto* p = t->GetTransform().GetParent()) where = context + " " + name + " " + p->GetObject().GetName() + "/" + where.substr(context.size() + name.size() + 2);
      // An empty answer means the text fits. The fit is checked for hidden labels too, while the
      // Chinese check below asks for an active label that is meant to be translated; one label can
      // add both faults.
      if (std::string why = Misfit(*t, *c); !why.empty()) faults.push_back(where + why);
      if (english && t->localize && t->GetObject().ActiveInHierarchy() && HasChinese(t->GetShownText()))
        faults.push_back(where + "shown in Chinese");
    }
  }
};

TEST_F(LanguageTest, EveryPanelsTextsFitTheirBoxesInEveryLanguageOnTallAndWideScreens) {
  ASSERT_NE(engine::Font::Default(), nullptr) << "the set-up script installs the CJK font";
  const std::vector<std::string> languages = engine::Locale::Get().Available();
  ASSERT_EQ(languages, (std::vector<std::string>{"zh", "en"}));
  std::vector<std::string> faults;
  // The two shapes differ in width to height: 540 / 1124 is about 0.48, 1080 / 1920 is 0.5625.
  // Size and language are set before a panel is shown, so it opens under both.
  for (const Screen screen : {Screen{540, 1124}, Screen{1080, 1920}}) {
    engine::Screen::SetSize(screen.width, screen.height);
    for (const std::string& language : languages) {
      ASSERT_TRUE(engine::Locale::Get().SetLanguage(language));
      const std::string context = language + " " + std::to_string(screen.width) + "x" + std::to_string(screen.height);
      for (const std::string& name : PanelNames()) {
        ASSERT_TRUE(ShowPanelByName(name));
        h.Frames(40);  // panels that pop in have settled
        CheckPanel(name, context, faults);
        // Texts the code puts into a panel's boxes, beside the ones the templates hold.
        if (name == "PanelStore") {
          auto* tip = Widget<engine::Text>(*Ui().GetPanel<PanelStore>(), "Panel/Tip/Text");
          ASSERT_NE(tip, nullptr);
          for (const char* text : {PanelStore::kTipNoCoin, PanelStore::kTipAllUnlocked}) {
            tip->SetText(text);
            CheckPanel(name, context + " tip", faults);
          }
        }
        if (name == "PanelRank") {
          // The longest place and level the board shows, beside a name of eight letters.
          const engine::Locale& l = engine::Locale::Get();
          auto rank = Ui().GetPanel("proQuillo.PanelRank");
          auto* score = Widget<engine::Text>(*rank, "Panel/Board/List/Row0/Score");
          auto* mine = Widget<engine::Text>(*rank, "Panel/Board/Mine/Text");
          ASSERT_TRUE(score && mine);
          score->SetText(l.Format("第{0}关", {"999"}));
          // The inner Format builds place and level, which then fill {1} of the outer one. In
          // Chinese the label reads "我：Player01  第9999名  第999关".
          mine->SetText(l.Format("我：{0}  {1}", {"Player01", l.Format("第{0}名  第{1}关", {"9999", "999"})}));
          CheckPanel(name, context + " board", faults);
        }
        if (name == "PanelSetting") {
          auto* label = Widget<engine::Text>(*Ui().GetPanel<PanelSetting>(), "Panel/Set/Header/BtnLanguage/Text");
          ASSERT_NE(label, nullptr);
          // The button shows the name of another language, so each name is tried under both
          // interface languages.
          for (const std::string& other : languages) {
            label->SetText(engine::Locale::Get().NativeName(other));
            CheckPanel(name, context + " language button", faults);
          }
        }
        // Hidden and given a frame before the next panel opens, so that panels do not pile up over
        // the run.
        Ui().HidePanel("proQuillo." + name);
        h.Frames(1);
      }
    }
  }
  // Faults are gathered over all screens, languages and panels and reported once, so a single run
  // lists them together instead of stopping at the first.
  std::string all;
  for (const auto& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " labels do not fit:" << all;
}

TEST_F(LanguageTest, TheSettingsButtonSwitchesEveryLabelAtOnceAndStoresTheChoice) {
  auto lobby = Ui().ShowPanel<PanelEnter>(panelLevel::Normal);
  auto settings = Ui().ShowPanel<PanelSetting>(panelLevel::Normal);
  h.Frames(2);
  const std::string button = "Panel/Set/Header/BtnLanguage";
  auto* begin = Widget<engine::Text>(*lobby, "Panel/BtnBegin/Text");
  ASSERT_NE(begin, nullptr);
  EXPECT_EQ(begin->GetShownText(), "开始游戏");
  EXPECT_EQ(Widget<engine::Text>(*settings, button + "/Text")->GetShownText(), "English") << "names the language it switches to";

  Tap(*settings, button);
  EXPECT_EQ(begin->GetShownText(), "Play") << "the lobby beneath switches too";
  EXPECT_EQ(Widget<engine::Text>(*settings, "Panel/Set/Label1/Text")->GetShownText(), "Music");
  EXPECT_EQ(Widget<engine::Text>(*settings, button + "/Text")->GetShownText(), "中文");
  EXPECT_EQ(engine::SettingsStore::Get().GetString(PlayerKeys::Language), "en");
  // GetText gives the Chinese source and GetShownText the translation. The source has to survive
  // the switch, since it is the key for later lookups and the text shown again after switching
  // back.
  EXPECT_EQ(begin->GetText(), "开始游戏") << "the label keeps its source text";

  // Reopened, and after a restart of the data store, the choice holds.
  Ui().HidePanel<PanelSetting>();
  h.Frames(1);
  // Puts only the running language back to Chinese while the store still holds "en". The English
  // seen after Init can then only have come from the store.
  engine::Locale::Get().SetLanguage(engine::Locale::kSourceLanguage);
  Data().Init();
  EXPECT_EQ(engine::Locale::Get().Language(), "en");
  settings = Ui().ShowPanel<PanelSetting>(panelLevel::Normal);
  h.Frames(2);
  EXPECT_EQ(Widget<engine::Text>(*settings, button + "/Text")->GetShownText(), "中文");
  Tap(*settings, button);
  EXPECT_EQ(begin->GetShownText(), "开始游戏");
  EXPECT_EQ(engine::SettingsStore::Get().GetString(PlayerKeys::Language), "zh");
}

TEST_F(LanguageTest, AFirstRunTakesTheLanguageFromTheSystemLocaleAndAStoredOneWins) {
  // An empty stored value means no saved choice, and a null LANGUAGE means the variable is unset.
  // With "fr:en" the list is tried in order: the content has no French, so English is taken, and
  // the German LANG does not count.
  struct Case { const char* stored; const char* LANGUAGE; const char* LANG; const char* shown; const char* storedAfter; };
  const Case cases[] = {
      {"", nullptr, "en_US.UTF-8", "en", "en"},
      {"", nullptr, "zh_CN.UTF-8", "zh", "zh"},
      {"", nullptr, "C.UTF-8", "zh", "zh"},
      {"", "fr:en", "de_DE.UTF-8", "en", "en"},
      {"zh", nullptr, "en_US.UTF-8", "zh", "zh"},   // the player's choice over the system's
      {"en", nullptr, "zh_CN.UTF-8", "en", "en"},
      {"xx", nullptr, "en_US.UTF-8", "zh", "xx"},   // a language the content lacks: Chinese, kept stored
  };
  const char* saved[] = {std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
  // Copied into strings because later setenv and unsetenv calls may invalidate what getenv
  // returned. Afterwards the old pointers serve only to tell an unset variable from an empty one.
  const std::string keep[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "", saved[2] ? saved[2] : "", saved[3] ? saved[3] : ""};
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  // LC_ALL and LC_MESSAGES outrank LANG, so they stay unset throughout the loop; otherwise the
  // machine's own settings could decide the cases.
  for (const Case& c : cases) {
    auto& store = engine::SettingsStore::Get();
    // The key is deleted rather than set to an empty text, so that Init meets the store as on a
    // first run.
    if (*c.stored) store.SetString(PlayerKeys::Language, c.stored);
    else store.DeleteKey(PlayerKeys::Language);
    if (c.LANGUAGE) ::setenv("LANGUAGE", c.LANGUAGE, 1);
    else ::unsetenv("LANGUAGE");
    ::setenv("LANG", c.LANG, 1);
    // Each case starts from Chinese, so a result left over from the case before cannot pass for
    // the new one.
    engine::Locale::Get().SetLanguage(engine::Locale::kSourceLanguage);
    Data().Init();
    EXPECT_EQ(engine::Locale::Get().Language(), c.shown) << c.stored << " " << c.LANG;
    EXPECT_EQ(Data().GetLanguage(), c.shown) << c.stored << " " << c.LANG;
    // A first run saves the language it picked, whereas the unknown "xx" stays stored although
    // Chinese is shown.
    EXPECT_EQ(store.GetString(PlayerKeys::Language), c.storedAfter) << c.stored << " " << c.LANG;
  }
  // The order must match that of the saved values above, as both are read by the same index.
  const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  for (int i = 0; i < 4; ++i) {
    if (saved[i]) ::setenv(names[i], keep[i].c_str(), 1);
    else ::unsetenv(names[i]);
  }
}

}  // namespace
}  // namespace proQuillo::paneltest
