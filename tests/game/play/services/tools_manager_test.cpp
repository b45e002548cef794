// The facade's own operations: resource loading by kind, object switches, the number tween
// and the resource-file scrambler with the key the build was given.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/render/screen.h"
#include "game/play/scrambler.h"
#include "services_fixture.h"

namespace proQuillo::test {
namespace {

using ToolsTest = ServicesTest;

// Stream-buffer iterators skip no whitespace, so the bytes come back exactly as stored. A file
// that cannot be opened gives an empty vector.
std::vector<uint8_t> ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ToolsTest, ResourcesLoadCopiesTemplatesAnewAndTellsMissingFromOtherKinds) {
  ToolsManager& t = tools();
  engine::SceneObject* a = t.ResourcesLoad("Effect/Hit", {1, 0, 0}, engine::Quat::Identity(), &effects->GetTransform());
  engine::SceneObject* b = t.ResourcesLoad("Effect/Hit");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetTransform().GetParent(), &effects->GetTransform());
  EXPECT_EQ(b->GetTransform().GetParent(), nullptr);
  EXPECT_EQ(b->GetTransform().GetLocalScale(), engine::Vec3::One());

  // The clear confines the emptiness check to the two wrong-kind loads. A missing path returns
  // null as well, so only the log line tells the two cases apart.
  h.ClearLogs();
  EXPECT_EQ(t.ResourcesLoad("Texture/wood"), nullptr);  // a picture, not an object: silent
  EXPECT_EQ(t.ResourcesLoad("Material/pifu01"), nullptr);
  EXPECT_TRUE(h.Logs().empty());
  EXPECT_EQ(t.ResourcesLoad("Effect/Nothing"), nullptr);
  EXPECT_TRUE(h.Logged("MainManager __ResourcesLoad Resources load Effect/Nothing is null"));
}

TEST_F(ToolsTest, EachMaterialLoadGivesItsOwnCopy) {
  ToolsManager& t = tools();
  auto a = t.ResourcesLoadMaterial("Material/pifu01");
  auto b = t.ResourcesLoadMaterial("Material/pifu01");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->color, (engine::Color{1, 0, 0, 1}));
  a->color = engine::Color{0, 1, 0, 1};
  EXPECT_EQ(b->color, (engine::Color{1, 0, 0, 1}));

  h.ClearLogs();
  EXPECT_EQ(t.ResourcesLoadMaterial("Effect/Hit"), nullptr);
  EXPECT_TRUE(h.Logs().empty());
  EXPECT_EQ(t.ResourcesLoadMaterial("Material/none"), nullptr);
  EXPECT_TRUE(h.Logged("MainManager __ResourcesLoad Resources load Material/none is null"));

  auto wood = t.ResourcesLoadTexture("Texture/wood");
  ASSERT_NE(wood, nullptr);
  EXPECT_EQ(wood->Width(), 2);
  h.ClearLogs();
  // The texture loader is silent for a missing path too, unlike the object and material loaders,
  // which log it.
  EXPECT_EQ(t.ResourcesLoadTexture("Effect/Hit"), nullptr);
  EXPECT_EQ(t.ResourcesLoadTexture("Texture/none"), nullptr);
  EXPECT_TRUE(h.Logs().empty());
}

TEST_F(ToolsTest, SwitchDestroyAndGetOrAdd) {
  engine::SceneObject* o = h.Scene().CreateObject("Thing");
  ToolsManager::SwitchObj(o, false);
  EXPECT_FALSE(o->ActiveSelf());
  ToolsManager::SwitchObj(o, true);
  EXPECT_TRUE(o->ActiveSelf());
  // The two null calls carry no expectation: returning is enough. The cast gives DestroyObj a
  // typed pointer, which a bare nullptr lacks.
  ToolsManager::SwitchObj(nullptr, true);
  ToolsManager::DestroyObj(static_cast<engine::SceneObject*>(nullptr));

  auto* added = ToolsManager::GetOrAddComponent<engine::AudioSource>(o);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(ToolsManager::GetOrAddComponent<engine::AudioSource>(o), added);
  ToolsManager::DestroyObj(added);
  // Taken before the destroy because the raw pointer must not be used afterwards. The check waits
  // one frame, so nothing here promises that the object is gone at once.
  engine::Ref<engine::SceneObject> ref(o);
  ToolsManager::DestroyObj(o);
  h.Frames(1);
  EXPECT_FALSE(ref);
}

TEST_F(ToolsTest, NumChangeReportsRisingValuesEndingAtTheEnd) {
  std::vector<float> seen;
  tools().NumChange(0, 100, 1, [&](float v) { seen.push_back(v); });
  // Runs 0.1 second past the one-second tween so that its last step is included. That step must
  // report exactly 100, and the first report already lies above the start value.
  h.Seconds(1.1f);
  ASSERT_GE(seen.size(), 10u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_GT(seen.front(), 0);
  EXPECT_EQ(seen.back(), 100);
}

TEST_F(ToolsTest, TheScramblerUsesTheBuildKeyAndUndoesItself) {
  const char* key = QUILLO_SCRAMBLER_KEY;
  ASSERT_EQ(std::strlen(key), 4u);
  // Nine bytes cover two rounds of the four-byte key plus one: index 8 must show key[0] again,
  // since 8 % 4 is 0.
  std::vector<uint8_t> zeros(9, 0);
  tools().Decode(zeros);  // XOR with zeros shows the key, repeating
  for (size_t i = 0; i < zeros.size(); ++i) EXPECT_EQ(zeros[i], static_cast<uint8_t>(key[i % 4])) << i;

  std::vector<uint8_t> empty;
  EXPECT_TRUE(tools().Decode(empty).empty());

  std::vector<uint8_t> bytes{0, 1, 2, 250, 'P', 'N', 'G', 13, 10, 7};
  std::vector<uint8_t> copy = bytes;
  std::vector<uint8_t>& same = tools().Decode(copy);
  EXPECT_EQ(&same, &copy);  // in place
  EXPECT_NE(copy, bytes);
  // Undoing works only if each call starts at the key's first byte. These ten bytes end mid-key
  // (10 % 4 is 2), so a position carried over from the first call would misalign the second.
  tools().Decode(copy);
  EXPECT_EQ(copy, bytes);
}

TEST_F(ToolsTest, EncryptFileScramblesTheFileInPlaceAndAMissingFileIsAFailure) {
  fs::path file = data / "Map1.assetbundle";
  std::vector<uint8_t> original;
  // The cast wraps modulo 256: i = 37 gives 259, stored as 3. As 7 shares no factor with 256, a
  // thousand steps cover all byte values.
  for (int i = 0; i < 1000; ++i) original.push_back(static_cast<uint8_t>(i * 7));
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // EncryptFile opens the file.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(original.data()), 1000);

  ASSERT_TRUE(tools().EncryptFile(file.string()));
  std::vector<uint8_t> scrambled = ReadAll(file);
  ASSERT_EQ(scrambled.size(), original.size());
  std::vector<uint8_t> expected = original;
  EXPECT_EQ(scrambled, ScrambleBytes(expected));
  EXPECT_EQ(tools().Decode(scrambled), original);
  ASSERT_TRUE(tools().EncryptFile(file.string()));
  EXPECT_EQ(ReadAll(file), original);
  EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1);  // nothing left beside it

  fs::path missing = data / "none.assetbundle";
  EXPECT_FALSE(tools().EncryptFile(missing.string()));
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_EQ(h.Count(engine::LogLevel::Error, "none.assetbundle"), 1);
}

TEST_F(ToolsTest, RemoveAtAllClearsDelaysEffectsAndSounds) {
  ToolsManager& t = tools();
  bool ran = false;
  // Due after 0.1 second, while the test later runs 0.2, so a call that survived RemoveAtAll would
  // have fired.
  t.DelayCall(0.1f, [&] { ran = true; });
  engine::Ref<engine::SceneObject> fx = t.ShowEffect("Hit", {}, {}, 0);
  t.PlayAudio(0, false, 1);
  t.PlayAudio(1, true, 1);
  t.RemoveAtAll();
  h.Seconds(0.2f);
  EXPECT_FALSE(ran);
  ASSERT_TRUE(fx) << "kept for the next level, switched off";
  EXPECT_FALSE(fx->ActiveSelf());
  EXPECT_FALSE(Pool(0).IsPlaying());
  EXPECT_FALSE(refs.m_auFrontLoop->IsPlaying());
}

// The math service is made at Init from the panel canvas's scaler and the screen size.
TEST_F(ToolsTest, ThePanelResolutionFollowsTheCanvasScalerAndTheScreen) {
  // The size must be set before SetUpTools, which reads it. The expected panel keeps the height
  // 2248 and takes the screen's proportions: 2248 * 1080 / 2160 = 1124.
  engine::Screen::SetSize(1080, 2160);
  SetUpTools();
  engine::Vec2 panel = tools().GetPanelReferenceResolution();
  EXPECT_NEAR(panel.x, 1124, 1e-3f);
  EXPECT_NEAR(panel.y, 2248, 1e-3f);
  camera->GetTransform().SetPosition({0, 0, -10});
  engine::Vec2 centre = tools().Pos3D2Panel({0, 0, 0});
  EXPECT_NEAR(centre.x, 0, 1e-3f);
  EXPECT_NEAR(centre.y, 0, 1e-3f);
  // Trailing letters spoil the whole number: the result is 0, not the leading 12.
  EXPECT_EQ(tools().Str2Int("12a"), 0);
  engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

}  // namespace
}  // namespace proQuillo::test
