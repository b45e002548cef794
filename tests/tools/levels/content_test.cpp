// The game content the levels stand on: nine balloon skins a player tells apart, each with a
// pop effect of its own colour and shape, and 28 maps that keep the template contract.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "game/play/star_level.h"
#include "harness.h"
#include "tools/levels/level_layout.h"
#include "engine/setup/setup.h"
#include "game/game_components.h"

namespace quillo::levels {
namespace {

class ContentTest : public ::testing::Test {
 protected:
  // The component types are registered before any content is loaded, because the tests look up
  // components on the templates they load.
  void SetUp() override {
    engine::RegisterStandardComponents();
    proQuillo::RegisterGameComponents();
    h.UseContent(QUILLO_CONTENT_DIR);
  }
  test::Harness h;
};

// Straight-line distance in RGB, from 0 to about 1.73; alpha is left out. Two colours 0.2 apart in
// two channels are 0.28 apart, enough for the 0.25 limit below, while 0.2 in one channel is not.
float ColourDistance(engine::Color a, engine::Color b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

TEST_F(ContentTest, EverySkinHasADistinctBalloonAndAPopEffectInItsColourAndOfItsOwnShape) {
  std::vector<engine::Color> colours;
  // The set drops equal triples, so it reaches nine entries only when no two skins share all three
  // values. A difference in one value is enough.
  std::set<std::tuple<int, float, float>> shapes;  // burst, fastest speed, spread
  for (int id = 1; id <= 9; ++id) {
    std::vector<std::string> skin = proQuillo::StarLevelInfo::GetSkin(id);
    // The first name is the balloon's material, the second its pop effect.
    ASSERT_EQ(skin.size(), 2u);
    SCOPED_TRACE(skin[0]);
    auto mat = engine::Material::Load("Material/" + skin[0]);
    ASSERT_TRUE(mat);
    // Each skin is compared with those before it and added afterwards, so it never meets itself
    // and all 36 pairs are covered.
    for (engine::Color c : colours) EXPECT_GT(ColourDistance(c, mat->color), 0.25f) << "two skins look alike";
    colours.push_back(mat->color);

    engine::SceneObject* fx = h.Engine().GetTemplates().Load("Effect/" + skin[1]);
    ASSERT_TRUE(fx) << skin[1];
    auto* p = fx->GetComponent<engine::ParticleEffect>();
    ASSERT_TRUE(p);
    EXPECT_LT(ColourDistance(p->colorStart, mat->color), 0.05f) << "the pop is the balloon's colour";
    EXPECT_FALSE(p->loop);
    shapes.insert({p->burst, p->speedMax, p->spread});
  }
  EXPECT_EQ(shapes.size(), 9u) << "each skin pops its own way";
  // These two effects belong to no skin in this test, so they only have to load and hold a
  // particle effect.
  for (const char* name : {"Effect/Hit", "Effect/caidai"}) {
    engine::SceneObject* fx = h.Engine().GetTemplates().Load(name);
    ASSERT_TRUE(fx) << name;
    EXPECT_TRUE(fx->GetComponent<engine::ParticleEffect>()) << name;
  }
}

TEST_F(ContentTest, EveryMapKeepsTheTemplateContractAndHoldsItsThreeStarCount) {
  for (int map = 1; map <= 28; ++map) {
    SCOPED_TRACE("Map" + std::to_string(map));
    engine::SceneObject* m = h.Engine().GetTemplates().Load("Map/Map" + std::to_string(map));
    ASSERT_TRUE(m);
    engine::Transform& root = m->GetTransform();
    ASSERT_TRUE(root.Find("SawTooth"));
    ASSERT_TRUE(root.Find("Camera"));
    engine::Transform* group = root.Find("SphereGroup");
    ASSERT_TRUE(group);
    int balloons = 0;
    for (int i = 0; i < group->ChildCount(); ++i) {
      engine::Transform* mesh = group->GetChild(i)->Find("Mesh");
      ASSERT_TRUE(mesh);
      auto* col = mesh->GetObject().GetComponent<engine::SphereCollider>();
      ASSERT_TRUE(col);
      // A trigger reports the touch without pushing back, so a balloon does not deflect what flies
      // into it.
      EXPECT_TRUE(col->GetIsTrigger());
      EXPECT_FALSE(group->GetChild(i)->GetObject().GetComponentInChildren<engine::Rigidbody>());
      ++balloons;
    }
    // Thresholds counts levels from 0, so Map1 asks for level 0, and its third entry is the
    // three-star count. With fewer balloons than that, three stars could not be reached.
    EXPECT_GE(balloons, Thresholds(map - 1)[2]);

    for (int i = 0; i < root.ChildCount(); ++i) {
      engine::Transform* part = root.GetChild(i);
      // Tags are read two levels below the root, on the children of its parts. Walls must be solid
      // to stop the saw, while wind and velocity zones must be triggers it can enter.
      for (int k = 0; k < part->ChildCount(); ++k) {
        engine::SceneObject& o = part->GetChild(k)->GetObject();
        if (o.GetTag() == "wall") {
          EXPECT_EQ(o.GetLayer(), 14) << o.GetName() << " must be seen by the close-obstacle ray";
          auto* box = o.GetComponent<engine::BoxCollider>();
          ASSERT_TRUE(box);
          EXPECT_FALSE(box->GetIsTrigger());
        } else if (o.GetTag() == "wind" || o.GetTag() == "velocity") {
          EXPECT_EQ(o.GetTransform().ChildCount(), 2) << o.GetName() << ": two children set the direction";
          auto* box = o.GetComponent<engine::BoxCollider>();
          ASSERT_TRUE(box);
          EXPECT_TRUE(box->GetIsTrigger());
        }
      }
    }
  }
}

}  // namespace
}  // namespace quillo::levels
