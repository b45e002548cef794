// Level numbers to maps: fixed maps for levels 0..27, random ones above, the anchors read and
// removed, and the level number kept in the settings store.
#include <limits>
#include <set>

#include "engine/core/settings_store.h"
#include "game/data/data_manager.h"
#include "game/play/customs_handle.h"
#include "game/play/map_handle.h"
#include "gameplay_fixture.h"

namespace proQuillo::test {
namespace {
using engine::Vec3;

class MapHandleTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    // Made before the handle is initialised, since built maps are expected under an object of this
    // name.
    h.Scene().CreateObject("GameGear");
    map.Init();
  }
  MapHandle map;
};

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST_F(MapHandleTest, FixedLevelsLoadTheirOwnMapRecordTheAnchorsAndRemoveThem) {
  map.CreateMap(0);
  ASSERT_TRUE(map.m_goMap);
  // Template names count from one and map indexes from zero, so index 0 gives Map1 and index 27
  // gives Map28.
  EXPECT_EQ(map.m_goMap->GetName(), "Map1(Clone)");
  EXPECT_EQ(map.m_goMap->GetTransform().GetParent()->GetObject().GetName(), "GameGear");
  EXPECT_EQ(DataManager::Instance().GetParameter1(), 0);
  ExpectNear(map.GetSawToothPos(), {0, -2, 0});
  ExpectNear(map.GetSawToothScale(), {0.6f, 0.6f, 0.6f});
  ExpectNear(map.GetCameraPos(), {0, 0, -10});
  h.Frames(1);  // destroys take effect at the end of the frame
  engine::Transform& t = map.m_goMap->GetTransform();
  EXPECT_EQ(t.Find("SawTooth"), nullptr);
  EXPECT_EQ(t.Find("Camera"), nullptr);
  EXPECT_NE(t.Find("SphereGroup"), nullptr);
  // Read again with the anchors gone: the handle keeps the values itself and does not go back to
  // the objects.
  ExpectNear(map.GetSawToothPos(), {0, -2, 0});

  // Level 27 is the last fixed map; the map is placed at the origin whatever the template says.
  engine::Ref<engine::SceneObject> first = map.m_goMap;
  map.CreateMap(27);
  EXPECT_EQ(map.m_goMap->GetName(), "Map28(Clone)");
  EXPECT_EQ(DataManager::Instance().GetParameter1(), 27);
  ExpectNear(map.GetSawToothPos(), {1, -3, 0.5f});
  ExpectNear(map.GetSawToothScale(), {2, 2, 2});
  ExpectNear(map.GetCameraPos(), {1, 1, -12});
  h.Frames(1);
  // A Ref tests false once its object is destroyed, which needs the frame run just above.
  EXPECT_FALSE(first) << "the previous map is destroyed";
}

TEST_F(MapHandleTest, NegativeLevelMissingTemplateAndMissingAnchorsChangeNothingTheyShouldNot) {
  map.CreateMap(0);
  engine::Ref<engine::SceneObject> built = map.m_goMap;
  map.CreateMap(-1);
  // Destroys wait for the end of a frame, so without this one a map wrongly destroyed would still
  // look alive.
  h.Frames(1);
  EXPECT_TRUE(built);
  EXPECT_EQ(map.m_goMap, built);
  EXPECT_EQ(DataManager::Instance().GetParameter1(), 0);

  // Map5 has no anchors: the recorded vectors stay those of Map1.
  map.CreateMap(4);
  EXPECT_EQ(map.m_goMap->GetName(), "Map5(Clone)");
  ExpectNear(map.GetSawToothPos(), {0, -2, 0});
  ExpectNear(map.GetCameraPos(), {0, 0, -10});

  // No template for map index 2: logged, nothing built, the index is still recorded.
  h.ClearLogs();
  map.CreateMap(2);
  EXPECT_TRUE(h.Logged("MainManager __ResourcesLoad Resources load Map/Map3 is null"));
  // The level cannot be played: an error, which autoplay and the log readers count.
  EXPECT_EQ(h.Count(engine::LogLevel::Error, "level 2 has no map (Map/Map3)"), 1);
  // The map of index 4 stood here before, so a failed build leaves no old map in place.
  EXPECT_FALSE(map.m_goMap);
  EXPECT_EQ(DataManager::Instance().GetParameter1(), 2);
  ExpectNear(map.GetSawToothPos(), {0, -2, 0});

  map.CreateMap(0);
  // The reference is empty at once, while the object leaves the scene only with the next frame.
  map.ClearMap();
  EXPECT_FALSE(map.m_goMap);
  h.Frames(1);
  EXPECT_EQ(h.Scene().Find("Map1(Clone)"), nullptr);
}

// Draws go in blocks of ten different maps. With 21 draws the test sees two whole blocks, picks 0
// to 9 and 10 to 19, and the first pick of a third.
TEST_F(MapHandleTest, LevelsAboveTheLastMapDrawMapsThatDoNotRepeatWithinTen) {
  // Fixed seeds make each run draw the same maps, so a failure can be repeated.
  for (uint32_t seed : {1u, 7u, 42u, 2024u}) {
    engine::Random random(seed);
    // A new handle for each seed starts with no earlier draws. The generator is declared first
    // because the handle is given its address.
    MapHandle m;
    m.Init();
    m.SetRandom(&random);
    std::vector<int> picks;
    for (int i = 0; i < 21; ++i) {
      // Level 28 is the first without a map of its own, so this asks for levels 28 to 48.
      m.CreateMap(28 + i);
      int index = DataManager::Instance().GetParameter1();
      ASSERT_GE(index, 0);
      ASSERT_LT(index, 28);
      EXPECT_EQ(index, m.m_nRandom);
      picks.push_back(index);
    }
    std::set<int> firstTen(picks.begin(), picks.begin() + 10);
    EXPECT_EQ(firstTen.size(), 10u) << "seed " << seed;
    // The sets look inside one block only; a map drawn last in one block and first in the next
    // would pass them, so the seam is checked by itself.
    EXPECT_NE(picks[10], picks[9]) << "the eleventh differs from the tenth, seed " << seed;
    std::set<int> secondTen(picks.begin() + 10, picks.begin() + 20);
    EXPECT_EQ(secondTen.size(), 10u) << "seed " << seed;
    EXPECT_NE(picks[20], picks[19]) << "seed " << seed;
  }
}

TEST_F(GameplayTest, LevelKeeperAdvancesTheLevelAndTheHighestLevelReached) {
  auto& store = engine::SettingsStore::Get();
  struct Case {
    int level, maxBefore, maxAfter;
  };
  // From level 5 the next is 6: a highest level of 3 rises to 6, while 9 stays, as it never goes
  // down.
  for (Case c : {Case{5, 3, 6}, Case{5, 9, 9}, Case{0, 0, 1}}) {
    store.SetInt("CurLevel", c.level);
    store.SetInt("MaxRoundCount", c.maxBefore);
    CustomsHandle ch;
    ch.Init();
    ch.EnterGame();
    EXPECT_EQ(ch.CurLevel, c.level);
    ch.EnterNext();
    EXPECT_EQ(ch.CurLevel, c.level + 1);
    EXPECT_EQ(store.GetInt("CurLevel"), c.level + 1);
    EXPECT_EQ(store.GetInt("MaxRoundCount"), c.maxAfter);
    // EnterNext has already stored the new level, so a restart stays on it and does not fall back
    // to the one before.
    ch.RestartGame();
    EXPECT_EQ(ch.CurLevel, c.level + 1) << "a restart re-reads the same level";
  }
  CustomsHandle ch;
  ch.Reset();
  EXPECT_EQ(store.GetInt("CurLevel"), 1);
}

TEST_F(GameplayTest, StoredLevelsOutOfRangeAreRepairedAndTheLastLevelDoesNotOverflow) {
  auto& store = engine::SettingsStore::Get();
  struct Case {
    int stored, afterInit, afterNext;
    int warnings;
  };
  const int top = std::numeric_limits<int>::max();
  // Negative levels become 0 with one warning, then advance to 1. The largest int stays where it
  // is, and one below it advances to it. The smallest int is written as a subtraction because
  // 2147483648 does not fit in an int.
  for (Case c : {Case{-1, 0, 1, 1}, Case{-2147483647 - 1, 0, 1, 1}, Case{top, top, top, 0}, Case{top - 1, top - 1, top, 0}}) {
    SCOPED_TRACE(c.stored);
    // Clears the warnings of the case before, so the count below belongs to this one alone.
    h.ClearLogs();
    store.SetInt("CurLevel", c.stored);
    store.SetInt("MaxRoundCount", 0);
    CustomsHandle ch;
    ch.Init();
    // Read from the store, not from the handle: Init must write the repaired level back.
    EXPECT_EQ(store.GetInt("CurLevel"), c.afterInit);
    EXPECT_EQ(h.Count(engine::LogLevel::Warning, "stored level"), c.warnings);
    ch.EnterNext();
    EXPECT_EQ(ch.CurLevel, c.afterNext);
    // The highest level started at 0, so it follows the new level, up to the largest int.
    EXPECT_EQ(store.GetInt("MaxRoundCount"), c.afterNext);
  }
}

}  // namespace
}  // namespace proQuillo::test
