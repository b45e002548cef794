// The shipped scripts in the real game scene: what a player sees of them.
#include <set>
#include <string>

#include "engine/locale/locale.h"
#include "engine/ui/ui.h"
#include "hotfix/main_lua_enter.h"
#include "run_fixture.h"

namespace quillo::test {
namespace {

using ShippedScript = GameRunTest;

// Texts of the text effects on screen now, as written and as shown.
std::set<std::string> TextEffects(engine::Scene& scene, bool asShown = false) {
  std::set<std::string> shown;
  engine::SceneObject* tips = scene.Find("Canvas/Tips");
  if (!tips) return shown;
  for (engine::Transform* child : tips->GetTransform().Children()) {
    auto* text = child->GetObject().GetComponent<engine::Text>();
    if (child->GetObject().GetName() == "TextEffect" && text) shown.insert(asShown ? text->GetShownText() : text->GetText());
  }
  return shown;
}

int StartingWith(const std::set<std::string>& texts, const std::string& start) {
  int n = 0;
  for (const std::string& t : texts) n += t.rfind(start, 0) == 0;
  return n;
}

// In English: the script writes its texts in Chinese and the player reads them in English.
TEST_F(ShippedScript, AThreeStarThrowShowsCombosAndPerfectInThePlayersLanguageAndTheLevelEndIsLogged) {
  ReachLobby();
  ASSERT_TRUE(engine::Locale::Get().SetLanguage("en"));  // after start-up, which applies the stored one
  Begin();
  auto* enter = h.Scene().Find("LuaEnter")->GetComponent<Hotfix::MainLuaEnter>();
  ASSERT_TRUE(enter && enter->m_LuaActionUpdate) << "the shipped MainMono.lua runs and binds Update";

  Throw({-0.12f, -0.48f});  // the first map's designed three-star throw
  std::set<std::string> written, read;
  FramesUntil([&] {
    for (const std::string& t : TextEffects(h.Scene())) written.insert(t);
    for (const std::string& t : TextEffects(h.Scene(), true)) read.insert(t);
    return Open("PanelSuccess");
  }, 12);
  engine::Locale::Get().SetLanguage(engine::Locale::kSourceLanguage);
  ASSERT_TRUE(Open("PanelSuccess"));
  EXPECT_TRUE(written.count("连击！") && read.count("Combo!")) << "three balloons within half a second";
  EXPECT_TRUE(written.count("完美！") && read.count("Perfect!"));
  EXPECT_GE(StartingWith(read, "Combo x"), 1) << "the size of a run of pops, once it is over";
  EXPECT_EQ(StartingWith(read, "Combo x"), StartingWith(written, "Combo x")) << "put together in English";
  EXPECT_TRUE(h.Logged("[Lua] level 1 won with 3 stars; 0 coins"));
  EXPECT_EQ(h.Count(engine::LogLevel::Error), 0);
  h.Seconds(1.6f);
  EXPECT_TRUE(TextEffects(h.Scene()).empty()) << "text effects fade and go";
}

}  // namespace
}  // namespace quillo::test
