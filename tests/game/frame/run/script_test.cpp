// The shipped scripts in the real game scene: what a player sees of them.
#include <set>
#include <string>

#include "engine/ui/ui.h"
#include "hotfix/main_lua_enter.h"
#include "run_fixture.h"

namespace quillo::test {
namespace {

using ShippedScript = GameRunTest;

// Texts of the text effects on screen now.
std::set<std::string> TextEffects(engine::Scene& scene) {
  std::set<std::string> shown;
  engine::SceneObject* tips = scene.Find("Canvas/Tips");
  if (!tips) return shown;
  for (engine::Transform* child : tips->GetTransform().Children()) {
    auto* text = child->GetObject().GetComponent<engine::Text>();
    if (child->GetObject().GetName() == "TextEffect" && text) shown.insert(text->GetText());
  }
  return shown;
}

TEST_F(ShippedScript, AThreeStarThrowShowsCombosAndPerfectAndTheLevelEndIsLogged) {
  ReachLobby();
  Begin();
  auto* enter = h.Scene().Find("LuaEnter")->GetComponent<Hotfix::MainLuaEnter>();
  ASSERT_TRUE(enter && enter->m_LuaActionUpdate) << "the shipped MainMono.lua runs and binds Update";

  Throw({-0.12f, -0.48f});  // the first map's designed three-star throw
  std::set<std::string> seen;
  FramesUntil([&] {
    for (const std::string& t : TextEffects(h.Scene())) seen.insert(t);
    return Open("PanelSuccess");
  }, 12);
  ASSERT_TRUE(Open("PanelSuccess"));
  EXPECT_TRUE(seen.count("Combo!")) << "three balloons within half a second";
  EXPECT_TRUE(seen.count("Perfect!"));
  int runs = 0;
  for (const std::string& t : seen) runs += t.rfind("Combo x", 0) == 0;
  EXPECT_GE(runs, 1) << "the size of a run of pops, once it is over";
  EXPECT_TRUE(h.Logged("[Lua] level 1 won with 3 stars; 0 coins"));
  EXPECT_EQ(h.Count(engine::LogLevel::Error), 0);
  h.Seconds(1.6f);
  EXPECT_TRUE(TextEffects(h.Scene()).empty()) << "text effects fade and go";
}

}  // namespace
}  // namespace quillo::test
