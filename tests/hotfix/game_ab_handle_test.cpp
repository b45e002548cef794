// The game's archive loader on real archives in a real data folder: loads at once by name
// (objects, panels on the canvas layers, textures, materials), loads later on the entry
// component (every request answered once the archive arrives), and the cache.
#include <gtest/gtest.h>

#include "engine/core/app_paths.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "engine/web/web.h"
#include "game/play/ab_handle.h"
#include "update_fixture.h"

namespace quillo::test {
namespace {

// Puts three built archives into a data folder of its own and gives the loader a canvas with two
// layers, so the tests open real files. The members' order matters: h comes before loader, so the
// loader is destroyed while the engine and its scene still exist.
class GameArchives : public ::testing::Test {
 protected:
  GameArchives() {
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    h.Engine().AddServer<engine::WebServer>();
    const fs::path source = h.DataDir() / "src";
    // The offset of 40 is there to be undone: the panel checks expect an anchored position of 0,
    // which would prove nothing had the template started there.
    const std::string rect = R"({"type": "RectTransform", "sizeDelta": [100, 100], "anchoredPosition": [40, 40]})";
    WriteFile(source / "Panel" / "Panel.json", R"({"name": "Panel", "components": [)" + rect + "]}");
    // The main object is named differently from the archive, so a load that answers "Holder" must
    // have followed the index. Panel has no index, and its template carries the archive's own
    // name.
    WriteFile(source / "Pic" / "index.json", R"({"main": "Holder"})");
    WriteFile(source / "Pic" / "Holder.json", R"({"name": "Holder"})");
    WriteFile(source / "Pic" / "Pic.png", ReadFile(fs::path(QUILLO_CONTENT_DIR) / "Resources/LobbyPicture/house1.png"));
    WriteFile(source / "Mat" / "index.json", R"({"main": "Holder"})");
    WriteFile(source / "Mat" / "Holder.json", R"({"name": "Holder"})");
    // The colour must not be white, because a later check paints one copy white and expects the
    // next copy to differ.
    WriteFile(source / "Mat" / "Mat.json",
              R"({ "material": { "color": "#E8262E", "texture": "LobbyPicture/house1", "lit": true } })");
    bundle::BuildOptions options;
    options.source = source.string();
    options.out = (h.DataDir() / "built").string();
    EXPECT_TRUE(bundle::Build(options).ok);
    engine::AppPaths::Get().SetDataFolder((h.DataDir() / "data").string());
    fs::create_directories(Folder());
    for (const char* name : {"Panel", "Pic", "Mat"})
      fs::copy_file(h.DataDir() / "built" / "Linux" / (std::string(name) + ".assetbundle"), Folder() / (std::string(name) + ".assetbundle"));

    engine::SceneObject* canvas = h.Scene().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* host = canvas->AddComponent<engine::RectTransform>();
    // Only two layers are made. A panel level with no layer of its own here, such as 1, ends up
    // directly under the canvas.
    for (const char* layer : {"Normal", "Tips"})
      h.Scene().CreateObject(layer, &canvas->GetTransform())->AddComponent<engine::RectTransform>();
    loader.Init();
    proQuillo::MainMonoRefs refs;
    refs.host = engine::Ref<engine::Component>(host);
    refs.m_tranCanvas = engine::Ref<engine::Transform>(&canvas->GetTransform());
    loader.SetCom(refs);
  }
  // The paths object is shared by the whole process, so a folder left set here would reach the
  // next test.
  ~GameArchives() override { engine::AppPaths::Get().SetDataFolder(""); }
  fs::path Folder() const { return h.DataDir() / "data" / "Linux"; }
  // The parent is used unchecked, so pass only objects that have one.
  std::string ParentOf(engine::SceneObject* o) { return o->GetTransform().GetParent()->GetObject().GetName(); }

  Harness h;
  proQuillo::ABHandle loader;
};

TEST_F(GameArchives, LoadsAtOnceByNameAndKeepsWhatOpened) {
  engine::SceneObject* parent = h.Scene().CreateObject("Parent");
  // Only the last part of the path names the archive: "Panel/Panel" opens Panel.assetbundle, just
  // as "Material/Mat" opens Mat.assetbundle further down.
  engine::SceneObject* copy = loader.ABLoadObj("Panel/Panel", {1, 2, 3}, engine::Quat::Identity(), &parent->GetTransform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(ParentOf(copy), "Parent");
  EXPECT_EQ(copy->GetTransform().GetPosition(), engine::Vec3(1, 2, 3));

  // Panels go under their layer, at the anchor.
  for (auto [level, layer] : {std::pair{2, "Tips"}, std::pair{0, "Normal"}, std::pair{1, "Canvas"}}) {
    engine::SceneObject* panel = loader.ABLoadPanel("Panel", level);
    ASSERT_NE(panel, nullptr) << level;
    EXPECT_EQ(ParentOf(panel), layer);
    EXPECT_EQ(panel->GetComponent<engine::RectTransform>()->GetAnchoredPosition(), engine::Vec2(0, 0));
  }
  EXPECT_NE(loader.ABLoadTexture("Pic"), nullptr);
  // A file that did not open is tried again on the next call.
  const std::string material = ReadFile(Folder() / "Mat.assetbundle");
  // This must be the first use of Mat in the test. Had it been opened earlier, the loader would
  // answer from what it kept and never see the bad bytes. If the failure itself were remembered,
  // the call after the restore would still return null.
  WriteFile(Folder() / "Mat.assetbundle", "not yet an archive");
  EXPECT_EQ(loader.ABLoadMaterial("Mat"), nullptr);
  WriteFile(Folder() / "Mat.assetbundle", material);
  EXPECT_NE(loader.ABLoadMaterial("Mat"), nullptr);

  // Each material call gets its own copy of the one read: a recoloured copy changes no
  // other, and the texture is decoded once and shared.
  std::shared_ptr<engine::Material> first = loader.ABLoadMaterial("Mat");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->texture, nullptr);
  // Painting the first copy before asking for the second is what exposes sharing: one common
  // object would make the second white too. The textures are compared by pointer, so equal
  // contents in two decoded images would not pass.
  first->color = engine::Color::White();
  std::shared_ptr<engine::Material> second = loader.ABLoadMaterial("Material/Mat");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_NE(second->color, engine::Color::White());
  EXPECT_EQ(second->texture, first->texture);

  // Kept once opened: the file may go.
  fs::remove(Folder() / "Panel.assetbundle");
  // With the file gone, this can succeed only from the archive kept since the first load of the
  // test.
  EXPECT_NE(loader.ABLoadObj("Panel", {}, engine::Quat::Identity(), nullptr), nullptr);
}

TEST_F(GameArchives, LoadsLaterAnswerEveryRequestOnceTheArchiveArrives) {
  std::vector<std::string> parents;
  // Both requests are made before a frame runs, so the second one arrives while the archive is
  // still on its way. Asking for level 2 before level 0 lets the result show that answers come in
  // the order of the requests: "Tips", then "Normal".
  for (int level : {2, 0}) loader.ABLoadPanelAsync("Panel", [&](engine::SceneObject* p) { parents.push_back(ParentOf(p)); }, level);
  engine::SceneObject* main = nullptr;
  loader.ABLoadAnyAsync("Pic", [&](engine::SceneObject* o) { main = o; });
  EXPECT_TRUE(parents.empty());
  ASSERT_TRUE(h.FramesUntil([&] { return parents.size() == 2 && main; }));
  EXPECT_EQ(parents, (std::vector<std::string>{"Tips", "Normal"}));
  EXPECT_EQ(main->GetName(), "Holder");
  // The loaded check takes the full address with the file's ending, unlike the load calls, which
  // take the bare name.
  EXPECT_TRUE(loader.CheckIsLoad(engine::AppPaths::Get().DataPlatformUrl().value_or("") + "Panel.assetbundle"));

  bool missingAnswered = false;
  loader.ABLoadObjAsync("Missing", {}, engine::Quat::Identity(), nullptr, [&](engine::SceneObject*) { missingAnswered = true; });
  // A callback that never comes gives nothing to wait for, so a fixed number of frames has to pass
  // before the flag is read.
  h.Frames(5);
  EXPECT_FALSE(missingAnswered);
}

}  // namespace
}  // namespace quillo::test
