// The saw blade as the game draws it: its mesh and metal material under the scene light in a
// real window (under Xvfb in test runs).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <tuple>

#include "engine/render/render.h"
#include "game/play/saw_blade_mesh.h"
#include "harness.h"

namespace proQuillo::test {
namespace {

float Luma(engine::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

TEST(SawLook, TheBladeIsSmoothAllRoundAndReadsAsTurnedSteel) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
  quillo::test::Harness h;
  engine::RegisterRenderComponents();
  engine::Material::ClearCache();
  h.UseContent(QUILLO_CONTENT_DIR);
  auto mesh = SawBladeMesh();
  ASSERT_TRUE(mesh);

  // Smooth edges: wherever vertices meet, they carry one normal (no hard crease).
  std::map<std::tuple<long, long, long>, engine::Vec3> normalAt;
  int creases = 0, outline = 0;
  for (size_t i = 0; i < mesh->positions.size(); ++i) {
    engine::Vec3 p = mesh->positions[i];
    auto key = std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
    auto [at, fresh] = normalAt.emplace(key, mesh->normals[i]);
    if (!fresh && engine::Dot(at->second, mesh->normals[i]) < 0.999f) ++creases;
    outline += std::fabs(p.z) < 0.02f;  // the rim's middle ring
  }
  EXPECT_EQ(creases, 0);
  EXPECT_GE(outline, 96) << "segments round the toothed outline";

  auto& window = h.Engine().AddServer<engine::Window>(engine::WindowOptions{.width = 540, .height = 1124, .fitToDisplay = false});
  ASSERT_TRUE(window.IsOpen());
  engine::SceneObject* cam = h.Scene().CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition({0, 0, -10});
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->backgroundColor = engine::Color::FromBytes(0xBF, 0xE6, 0xF5);
  engine::SceneObject* blade = h.Scene().CreateObject("Juzi");
  blade->GetTransform().SetLocalScale({4, 4, 4});
  auto* renderer = blade->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(mesh);
  renderer->SetSharedMaterial(engine::Material::Load("Material/SawBlade"));
  h.Frames(2);
  std::string file = (h.DataDir() / "saw.png").string();
  ASSERT_TRUE(window.Screenshot(file));
  auto shot = engine::Texture::LoadPng(file);
  ASSERT_TRUE(shot);

  // Mean brightness and greyness over a band of the blade, in a quarter around a direction.
  auto band = [&](float fromR, float toR, float centreDeg, float& luma, float& tint) {
    luma = tint = 0;
    int n = 0;
    for (float deg = centreDeg - 40; deg <= centreDeg + 40; deg += 2)
      for (float r = fromR; r <= toR; r += 0.005f) {
        float a = deg * engine::kDeg2Rad;
        engine::Vec3 s = camera->WorldToScreenPoint(engine::Vec3(std::cos(a), std::sin(a), 0) * (4 * r));
        engine::Color c = shot->GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
        luma += Luma(c);
        tint += std::fabs(c.r - c.g) + std::fabs(c.g - c.b);
        ++n;
      }
    luma /= n;
    tint /= n;
  };
  // The turned steel's sheen: the face brightens towards one diagonal, as a spinning disk
  // under a lamp does; flat grey paint would be even all round.
  float brightest = 0, darkest = 1;
  for (float deg : {45.f, 135.f, 225.f, 315.f}) {
    float luma, tint;
    band(0.2f, 0.26f, deg, luma, tint);
    EXPECT_LT(tint, 0.12f) << "steel grey, not a colour, at " << deg << " degrees";
    brightest = std::max(brightest, luma);
    darkest = std::min(darkest, luma);
  }
  EXPECT_GT(brightest - darkest, 0.2f);
  EXPECT_GT(darkest, 0.2f) << "a light metal, not the old near-black blade";
  EXPECT_LT(brightest, 0.8f) << "and not washed out against the light sky";
}

}  // namespace
}  // namespace proQuillo::test
