// Meshes, materials and effects from content files: shared against own material instances,
// broken files logged and left out, particle bursts that play when instantiated and die,
// trails that drop and expire points.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/render.h"
#include "harness.h"

namespace quillo::test {
namespace {

using engine::Material;
using engine::MeshRenderer;

// Loads meshes, materials and effects from the fixture content folder and checks the components'
// state directly, with no window and no pixels. SetUp empties the material and mesh caches first,
// because the tests recolour shared materials and the next test must read them from file again.
// Tests make objects through Renderer or from effect templates, then call the getters or step time
// with the harness, which runs 60 frames a second. Logged messages are checked after the getters,
// since asking for a material or mesh is what brings its file in.
class RenderContent : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterRenderComponents();
    engine::Material::ClearCache();
    engine::Meshes::ClearCache();
    h.UseContent(std::string(QUILLO_TEST_FIXTURES) + "/content");
  }
  // Both names are set after AddComponent and no frame is run, so a test can still change fields
  // such as color before the first getter looks at them.
  MeshRenderer* Renderer(const std::string& material, const std::string& mesh = "Cube") {
    auto* r = h.Scene().CreateObject("R")->AddComponent<MeshRenderer>();
    r->materialPath = material;
    r->meshName = mesh;
    return r;
  }
  Harness h;
};

TEST_F(RenderContent, SharedMaterialChangesEveryoneOwnInstanceOnlyItsRenderer) {
  MeshRenderer* a = Renderer("Material/Red");
  MeshRenderer* b = Renderer("Material/Red");
  ASSERT_EQ(a->GetSharedMaterial(), b->GetSharedMaterial());
  EXPECT_EQ(a->GetSharedMaterial()->color, engine::Color(1, 0, 0, 1));
  EXPECT_FALSE(a->GetSharedMaterial()->lit);

  // GetMaterial splits a off from the shared material. From here a write through own reaches a
  // alone, while b and the cached material stay red.
  auto own = a->GetMaterial();
  EXPECT_EQ(a->GetMaterial(), own);  // the instance is made once
  own->color = engine::Color(0, 1, 0);
  EXPECT_EQ(b->CurrentMaterial()->color, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(Material::Load("Material/Red")->color, engine::Color(1, 0, 0, 1));

  // Writing through the shared pointer changes the cached material itself, so even a renderer made
  // afterwards comes out blue. Only a, which already has its own instance, keeps green.
  b->GetSharedMaterial()->color = engine::Color(0, 0, 1);
  EXPECT_EQ(Renderer("Material/Red")->CurrentMaterial()->color, engine::Color(0, 0, 1));
  EXPECT_EQ(a->CurrentMaterial()->color, engine::Color(0, 1, 0));

  // Copies are new every time; a renderer given one uses it as its own.
  auto c1 = Material::LoadCopy("Material/Red"), c2 = Material::LoadCopy("Material/Red");
  EXPECT_NE(c1, c2);
  // The renderer takes the very object it is given: GetMaterial returns c1 and does not make
  // another copy of it.
  b->SetMaterial(c1);
  EXPECT_EQ(b->GetMaterial(), c1);
}

TEST_F(RenderContent, InstantiatedRendererTakesItsOwnInstanceApartFromTheSource) {
  MeshRenderer* src = Renderer("Material/Red");
  auto shared = src->GetSharedMaterial();
  engine::SceneObject* copy = h.Scene().Instantiate(src->GetObject());
  MeshRenderer* r = copy->GetComponent<MeshRenderer>();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetSharedMaterial(), shared);
  // The copy starts on the same shared material as its source, so this first GetMaterial must make
  // a new instance. If it returned the shared one, the source would turn white too.
  r->GetMaterial()->color = engine::Color(1, 1, 1);
  EXPECT_EQ(src->CurrentMaterial()->color, engine::Color(1, 0, 0, 1));
}

TEST_F(RenderContent, ColourFieldGivesTheRendererItsOwnInstance) {
  MeshRenderer* a = Renderer("Material/Unlit");
  // The field is set before the material is first asked for. The second renderer leaves it alone
  // and so shows the white that the file gives.
  a->color = engine::Color(0, 1, 0);
  MeshRenderer* b = Renderer("Material/Unlit");
  EXPECT_EQ(a->CurrentMaterial()->color, engine::Color(0, 1, 0));
  EXPECT_EQ(b->CurrentMaterial()->color, engine::Color(1, 1, 1));
  EXPECT_NE(a->CurrentMaterial(), b->CurrentMaterial());
}

TEST_F(RenderContent, BrokenFilesAreLoggedAndTheObjectKeepsWhatWorks) {
  struct Case { std::string material, mesh, logged; bool hasMesh; };
  const Case cases[] = {
      {"Material/BrokenJson", "Cube", "BrokenJson.json: not a JSON object", true},
      {"Material/BadColor", "Cube", "BadColor.json: color:", true},
      {"Material/Nowhere", "Cube", "no material file", true},
      {"Material/Red", "Mesh/NotJson", "NotJson.mesh: not a JSON object", false},
      {"Material/Red", "Mesh/BadIndex", "index 7 is past the last position", false},
      {"Material/Red", "Mesh/Nowhere", "no built-in mesh or file for 'Mesh/Nowhere'", false},
  };
  for (const Case& k : cases) {
    // Cleared for each row, so that a message left by an earlier row cannot satisfy this one.
    h.ClearLogs();
    MeshRenderer* r = Renderer(k.material, k.mesh);
    EXPECT_TRUE(r->CurrentMaterial()) << k.logged;  // the default when the file is broken
    EXPECT_EQ(r->GetMesh() != nullptr, k.hasMesh) << k.logged;
    EXPECT_TRUE(h.Logged(k.logged)) << k.logged;
  }
  // A material whose texture is missing loads without it.
  h.ClearLogs();
  auto m = Material::Load("Material/MissingTexture");
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->texture);
  EXPECT_EQ(m->color, engine::Color(0, 1, 0, 1));
  EXPECT_TRUE(h.Logged("Texture/NotThere.png' left out"));
}

TEST_F(RenderContent, ContentAndBuiltInMeshesAreClosedTriangleLists) {
  auto tri = engine::Meshes::Get("Mesh/Triangle");
  ASSERT_TRUE(tri);
  EXPECT_EQ(tri->indices.size(), 3u);
  EXPECT_NEAR(tri->normals[0].z, 1, 1e-6f);  // made from the winding: +z for this one
  for (const char* name : {"Cube", "Sphere", "Cylinder", "SawBlade", "Quad"}) {
    auto m = engine::Meshes::Get(name);
    ASSERT_TRUE(m) << name;
    // Three indices make a triangle; a remainder would mean one cut short.
    EXPECT_EQ(m->indices.size() % 3, 0u) << name;
    EXPECT_EQ(m->normals.size(), m->positions.size()) << name;
    float extent = m->boundsMax.x - m->boundsMin.x;
    EXPECT_NEAR(extent, 1, 1e-4f) << name;  // every built-in is one unit across
  }
  // The cylinder is one unit across but reaches y = 1, so its height does not follow the one-unit
  // rule checked in the loop.
  EXPECT_NEAR(engine::Meshes::Get("Cylinder")->boundsMax.y, 1, 1e-5f);
  // Equal pointers: the second request gets the mesh already made, not a new one.
  EXPECT_EQ(engine::Meshes::Get("Cube"), engine::Meshes::Get("Cube"));
}

TEST_F(RenderContent, BurstPlaysWhenInstantiatedMovesFadesAndDies) {
  engine::SceneObject* tmpl = h.Engine().GetTemplates().Load("Effect/Burst");
  ASSERT_TRUE(tmpl);
  engine::SceneObject* fx = h.Scene().Instantiate(*tmpl, {1, 2, 3}, engine::Quat::Identity());
  auto* effect = fx->GetComponent<engine::ParticleEffect>();
  ASSERT_TRUE(effect);
  // The whole burst exists as soon as Instantiate returns, before any frame has run.
  EXPECT_EQ(effect->Particles().size(), 30u);
  EXPECT_TRUE(effect->IsAlive());
  h.Frames(6);  // 0.1 s at 2 units a second
  for (const engine::Particle& p : effect->Particles()) {
    EXPECT_NEAR(engine::Distance(p.position, {1, 2, 3}), 0.2f, 0.01f);
    EXPECT_LT(effect->ColorOf(p).a, 1.0f);
  }
  // 0.45 s in total, by which time the last particle has expired.
  h.Seconds(0.35f);
  EXPECT_TRUE(effect->Particles().empty());
  h.Seconds(0.2f);
  EXPECT_FALSE(effect->IsAlive());
  // A pooled effect shown again plays again.
  fx->SetActive(false);
  fx->SetActive(true);
  EXPECT_EQ(effect->Particles().size(), 30u);
}

TEST_F(RenderContent, StreamEmitsAtItsRateAndLoopsRepeatTheBurst) {
  auto* fx = h.Scene().CreateObject("Stream")->AddComponent<engine::ParticleEffect>();
  // Stop and Clear remove whatever the component began when it was added, so only particles made
  // with the settings below are counted.
  fx->Stop();
  fx->Clear();
  fx->burst = 0;
  fx->rate = 60;
  fx->lifetimeMin = fx->lifetimeMax = 10;
  fx->duration = 2;
  fx->Play();
  h.Seconds(1.0f);
  // 60 a second for 1 s gives 60. None has died, as each lives 10 s, and the 2 s duration has not
  // run out; the margin of 2 allows for rounding at frame edges.
  EXPECT_NEAR(static_cast<float>(fx->Particles().size()), 60, 2);
  auto* loop = h.Scene().CreateObject("Loop")->AddComponent<engine::ParticleEffect>();
  loop->Clear();
  loop->burst = 4;
  loop->loop = true;
  loop->duration = 0.5f;
  loop->lifetimeMin = loop->lifetimeMax = 10;
  loop->Play();
  h.Seconds(1.2f);
  // Bursts of 4 come at 0, 0.5 and 1.0 s, which makes 12. Stopping at 1.2 s keeps well clear of
  // the next one at 1.5 s. The exact count also needs the default rate to add nothing.
  EXPECT_EQ(loop->Particles().size(), 12u);
  EXPECT_TRUE(loop->IsPlaying());
}

TEST_F(RenderContent, BrokenEffectTextureIsLoggedAndDrawnWithout) {
  engine::SceneObject* tmpl = h.Engine().GetTemplates().Load("Effect/BadTexture");
  ASSERT_TRUE(tmpl);
  auto* fx = h.Scene().Instantiate(*tmpl)->GetComponent<engine::ParticleEffect>();
  EXPECT_FALSE(fx->GetTexture());
  EXPECT_TRUE(h.Logged("no texture 'Effect/NoSuchPicture'"));
  // The missing picture costs only the texture; the burst still comes out in full.
  EXPECT_EQ(fx->Particles().size(), 5u);
}

TEST_F(RenderContent, TrailDropsPointsAsItMovesAndForgetsOldOnes) {
  engine::SceneObject* saw = h.Scene().CreateObject("Saw");
  auto* trail = saw->AddComponent<engine::TrailRenderer>();
  trail->time = 0.25f;
  for (int i = 0; i < 10; ++i) {
    // Each frame moves the object by 0.1, enough to drop a new point every time. Ten frames take
    // about 0.17 s, less than the 0.25 s a point lives.
    saw->GetTransform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
    h.Frames(1);
  }
  // 0.25 s at 60 frames a second keeps the last 15 points at most; here all 10 are young.
  EXPECT_EQ(trail->Points().size(), 10u);
  EXPECT_NEAR(trail->Points().back().position.x, 0.9f, 1e-5f);
  h.Seconds(0.2f);  // standing still: the head stays, the rest age out
  h.Seconds(0.1f);
  EXPECT_EQ(trail->Points().size(), 1u);
  // Moving while inactive must not draw a streak from the old place to the new one: after
  // reactivation the trail holds a single point, at (5, 5, 5).
  saw->SetActive(false);
  saw->GetTransform().SetPosition({5, 5, 5});
  saw->SetActive(true);
  h.Frames(1);
  ASSERT_EQ(trail->Points().size(), 1u);
  EXPECT_EQ(trail->Points()[0].position, engine::Vec3(5, 5, 5));
}

}  // namespace
}  // namespace quillo::test
