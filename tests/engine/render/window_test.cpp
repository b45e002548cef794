// The real window and GL renderer (under Xvfb in test runs): a scene of known shapes is
// drawn and the screenshot shows the expected colours where the camera says the objects are.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/render.h"
#include "harness.h"

namespace quillo::test {
namespace {

using engine::Color;

bool Near(Color a, Color b, float eps = 0.04f) {
  return std::fabs(a.r - b.r) < eps && std::fabs(a.g - b.g) < eps && std::fabs(a.b - b.b) < eps;
}

std::string Describe(Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class WindowShot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    engine::RegisterRenderComponents();
    engine::Material::ClearCache();
    h.UseContent(std::string(QUILLO_TEST_FIXTURES) + "/content");
    window = &h.Engine().AddServer<engine::Window>(engine::WindowOptions{.width = 540, .height = 1124, .fitToDisplay = false});
    ASSERT_TRUE(window->IsOpen());
    ASSERT_TRUE(h.Engine().LoadSceneNow("Shapes"));
  }
  engine::Vec3 ScreenOf(const char* name) {
    return engine::Camera::Main()->WorldToScreenPoint(h.Scene().Find(name)->GetTransform().GetPosition());
  }
  Color At(engine::Texture& t, engine::Vec3 s) { return t.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y)); }
  Harness h;
  engine::Window* window = nullptr;
};

TEST(WindowSize, TheWindowTakesAtMostNineTenthsOfTheUsableDisplayKeepingItsShape) {
  struct Case {
    engine::WindowSize usable, expected;
  };
  for (const Case& c : {Case{{1920, 1040}, {449, 936}},    // a 1080-line display less its panel
                        Case{{1280, 1400}, {540, 1124}},   // it fits: the asked size
                        Case{{400, 2000}, {360, 749}},     // a narrow display limits the width
                        Case{{0, 0}, {540, 1124}}}) {      // no display size known
    engine::WindowSize got = engine::FitToDisplay({540, 1124}, c.usable);
    EXPECT_EQ(got.width, c.expected.width) << c.usable.width << "x" << c.usable.height;
    EXPECT_EQ(got.height, c.expected.height) << c.usable.width << "x" << c.usable.height;
  }
}

// On X11 the window makes its GL context on an X connection of its own while SDL makes the
// window; SDL's own context is the way elsewhere and the fallback. Both draw the same frames.
TEST(WindowContext, TheWindowsOwnContextAndSdlsDrawTheSameFrames) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
  engine::RegisterRenderComponents();
  std::shared_ptr<engine::Texture> shots[2];
  for (bool sdlContext : {false, true}) {
    SCOPED_TRACE(sdlContext ? "SDL's context" : "the window's own context");
    engine::Material::ClearCache();
    Harness h;
    h.UseContent(std::string(QUILLO_TEST_FIXTURES) + "/content");
    auto& window = h.Engine().AddServer<engine::Window>(
        engine::WindowOptions{.width = 270, .height = 562, .fitToDisplay = false, .sdlContext = sdlContext});
    ASSERT_TRUE(window.IsOpen());
    EXPECT_EQ(h.Logged("SDL makes the context instead"), false) << "the asked way was taken";
    ASSERT_TRUE(h.Engine().LoadSceneNow("Shapes"));
    h.Frames(3);  // each presented
    shots[sdlContext] = window.CaptureScreen();
    ASSERT_TRUE(shots[sdlContext]);
    ASSERT_EQ(shots[sdlContext]->Width(), 270);
    ASSERT_EQ(shots[sdlContext]->Height(), 562);
    engine::Vec3 cube =
        engine::Camera::Main()->WorldToScreenPoint(h.Scene().Find("RedCube")->GetTransform().GetPosition());
    Color red = shots[sdlContext]->GetPixel(static_cast<int>(cube.x), static_cast<int>(cube.y));
    EXPECT_TRUE(Near(red, Color(1, 0, 0))) << Describe(red);
  }
  int differing = 0;
  for (int y = 0; y < 562; ++y)
    for (int x = 0; x < 270; ++x)
      if (!Near(shots[0]->GetPixel(x, y), shots[1]->GetPixel(x, y), 0.01f)) ++differing;
  EXPECT_EQ(differing, 0);
}

TEST_F(WindowShot, ScreenshotShowsEachObjectWhereTheCameraPutsIt) {
  h.Frames(3);
  ASSERT_EQ(window->DrawableWidth(), 540);
  ASSERT_EQ(window->DrawableHeight(), 1124);
  std::string file = (h.DataDir() / "shot.png").string();
  ASSERT_TRUE(window->Screenshot(file));
  auto shot = engine::Texture::LoadPng(file);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->Width(), 540);
  EXPECT_EQ(shot->Height(), 1124);

  Color background = Color::FromBytes(0x10, 0x20, 0x40);
  EXPECT_TRUE(Near(shot->GetPixel(5, 5), background)) << Describe(shot->GetPixel(5, 5));
  EXPECT_TRUE(Near(shot->GetPixel(535, 1119), background));
  Color red = At(*shot, ScreenOf("RedCube"));
  EXPECT_TRUE(Near(red, Color(1, 0, 0))) << Describe(red);
  Color mark = At(*shot, ScreenOf("Mark"));
  EXPECT_TRUE(Near(mark, Color(0, 0, 1))) << "an overlay mark inside the cube shows over it: " << Describe(mark);
  Color green = At(*shot, ScreenOf("GreenBall"));
  EXPECT_TRUE(Near(green, Color(0, 1, 0))) << Describe(green);
  Color saw = At(*shot, ScreenOf("Saw"));
  EXPECT_TRUE(Near(saw, Color(1, 1, 0))) << Describe(saw);
  // Half-transparent blue over the background.
  Color glass = At(*shot, ScreenOf("Glass"));
  Color blend = Lerp(background, Color(0, 0, 1), 0.5f);
  EXPECT_TRUE(Near(glass, blend, 0.03f)) << Describe(glass);
  // The broken object was logged and drawn as nothing; the frame went on.
  EXPECT_TRUE(h.Logged("NotJson.mesh"));
}

// Renderers of one mesh and texture are drawn in one call, each in its own place and colour;
// what the camera cannot see is left out.
TEST_F(WindowShot, ManySpheresOfOneMeshDrawInOneCallEachInItsColourAndWhatIsOffScreenIsNotDrawn) {
  engine::SceneObject* cam = h.Scene().Find("Main Camera");
  ASSERT_TRUE(cam);
  for (engine::SceneObject* r : h.Scene().Roots())
    if (r != cam) r->SetActive(false);
  const Color colours[] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 0)};
  std::vector<engine::SceneObject*> balls;
  for (int i = 0; i < 4; ++i) {
    engine::SceneObject* o = h.Scene().CreateObject("Ball" + std::to_string(i));
    o->GetTransform().SetPosition({-1.5f + static_cast<float>(i), 0, 0});
    o->GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->meshName = "Sphere";
    r->GetMaterial()->color = colours[i];
    r->GetMaterial()->lit = false;
    balls.push_back(o);
  }
  // Off the screen: not drawn at all.
  engine::SceneObject* away = h.Scene().CreateObject("Away");
  away->GetTransform().SetPosition({50, 0, 0});
  away->AddComponent<engine::MeshRenderer>()->meshName = "Cube";
  h.Frames(2);
  EXPECT_EQ(window->LastFrameTimes().drawCalls, 1);
  // A small sphere joins the same call, and is drawn where it stands.
  engine::SceneObject* dot = h.Scene().CreateObject("Dot");
  dot->GetTransform().SetPosition({0, 1.5f, 0});
  dot->GetTransform().SetLocalScale({0.12f, 0.12f, 0.12f});
  auto* dotRenderer = dot->AddComponent<engine::MeshRenderer>();
  dotRenderer->meshName = "Sphere";
  dotRenderer->GetMaterial()->color = Color(1, 0, 1);
  dotRenderer->GetMaterial()->lit = false;
  h.Frames(2);
  EXPECT_EQ(window->LastFrameTimes().drawCalls, 1);
  std::string file = (h.DataDir() / "balls.png").string();
  ASSERT_TRUE(window->Screenshot(file));
  auto shot = engine::Texture::LoadPng(file);
  ASSERT_TRUE(shot);
  for (int i = 0; i < 4; ++i) {
    Color c = At(*shot, engine::Camera::Main()->WorldToScreenPoint(balls[static_cast<size_t>(i)]->GetTransform().GetPosition()));
    EXPECT_TRUE(Near(c, colours[i])) << "ball " << i << " " << Describe(c);
  }
  Color d = At(*shot, engine::Camera::Main()->WorldToScreenPoint(dot->GetTransform().GetPosition()));
  EXPECT_TRUE(Near(d, Color(1, 0, 1))) << Describe(d);
}

// A sphere is drawn as its exact surface, not its box: round to the pixel at its rim, an
// ellipse when scaled, nearer than a wall through its middle only where its surface is, and,
// blended, showing its far side through the near one.
TEST_F(WindowShot, ASphereIsItsExactSurfaceInOutlineDepthAndBothSidesWhenBlended) {
  engine::SceneObject* cam = h.Scene().Find("Main Camera");
  ASSERT_TRUE(cam);
  for (engine::SceneObject* r : h.Scene().Roots())
    if (r != cam) r->SetActive(false);
  auto make = [&](const char* name, const char* mesh, engine::Vec3 at, engine::Vec3 scale, Color c) {
    engine::SceneObject* o = h.Scene().CreateObject(name);
    o->GetTransform().SetPosition(at);
    o->GetTransform().SetLocalScale(scale);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->meshName = mesh;
    r->GetMaterial()->color = c;
    r->GetMaterial()->lit = false;
    return r;
  };
  const Color red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1);
  engine::Vec3 ballAt(-1, 2, 0), eggAt(1, 2, 0), glassAt(0, -2, 0);
  make("Ball", "Sphere", ballAt, {2, 2, 2}, red);
  make("Egg", "Sphere", eggAt, {1, 2, 1}, red);
  // A thin wall across the ball, halfway between its centre and its nearest point.
  make("Wall", "Cube", ballAt + engine::Vec3(0, 0, -0.5f), {3, 0.2f, 0.02f}, green);
  make("Glass", "Sphere", glassAt, {1.5f, 1.5f, 1.5f}, Color(0, 0, 1, 0.5f))->GetMaterial()->transparent = true;
  h.Frames(2);
  std::string file = (h.DataDir() / "traced.png").string();
  ASSERT_TRUE(window->Screenshot(file));
  auto shot = engine::Texture::LoadPng(file);
  ASSERT_TRUE(shot);
  Color background = At(*shot, {5, 5, 0});
  auto pixel = [&](engine::Vec3 world) { return At(*shot, engine::Camera::Main()->WorldToScreenPoint(world)); };
  // The rim, where the box's corners would be filled: just inside and just outside it, all
  // round (seen from 10 away the rim is half a percent wider than the radius).
  for (int a = 0; a < 16; ++a) {
    float angle = static_cast<float>(a) * engine::kPi / 8;
    engine::Vec3 out(std::cos(angle), std::sin(angle), 0);
    bool onWall = std::fabs(out.y) < 0.2f;
    if (onWall) continue;
    EXPECT_TRUE(Near(pixel(ballAt + out * 0.94f), red)) << "inside at " << a << " " << Describe(pixel(ballAt + out * 0.94f));
    EXPECT_TRUE(Near(pixel(ballAt + out * 1.06f), background)) << "outside at " << a;
    engine::Vec3 egg(out.x * 0.5f, out.y, 0);
    EXPECT_TRUE(Near(pixel(eggAt + egg * 0.9f), red)) << "egg inside at " << a;
    EXPECT_TRUE(Near(pixel(eggAt + egg * 1.1f), background)) << "egg outside at " << a;
  }
  // The near surface is in front of the wall out to 0.87 of the radius, behind it beyond.
  for (float x : {0.0f, 0.6f, 0.95f}) {
    Color c = pixel(ballAt + engine::Vec3(x, 0, 0));
    EXPECT_TRUE(Near(c, x < 0.87f ? red : green)) << "at " << x << " " << Describe(c);
  }
  // Half-transparent blue twice over the background: its near side and, through it, its far.
  Color twice = Lerp(Lerp(background, blue, 0.5f), blue, 0.5f);
  EXPECT_TRUE(Near(pixel(glassAt), twice, 0.03f)) << Describe(pixel(glassAt));
}

TEST_F(WindowShot, OverlayDrawsOverTheSceneInOrderAndClips) {
  h.Frames(1);
  auto white = std::make_shared<engine::Texture>(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) white->SetPixel(x, y, x == 0 ? Color(1, 1, 1) : Color(0, 0, 0));
  // Our frames: the UI submits during its render turn; here the test does it before drawing.
  engine::Overlay::Submit({.min = {0, 0}, .max = {100, 100}, .color = Color(1, 0, 1)});
  engine::Overlay::Submit({.min = {50, 50}, .max = {150, 150}, .color = Color(0, 1, 1)});
  engine::Overlay::Submit({.min = {200, 0}, .max = {400, 100}, .color = Color(1, 1, 1), .texture = white});
  engine::Overlay::Submit({.min = {0, 300}, .max = {540, 400}, .color = Color(1, 1, 0),
                           .clip = engine::ClipRect{{0, 300}, {100, 400}}});
  auto shot = window->CaptureScreen();
  ASSERT_TRUE(shot);
  EXPECT_TRUE(Near(shot->GetPixel(25, 25), Color(1, 0, 1)));
  EXPECT_TRUE(Near(shot->GetPixel(75, 75), Color(0, 1, 1)));   // the later quad on top
  EXPECT_TRUE(Near(shot->GetPixel(210, 50), Color(1, 1, 1)));  // texture's left column
  EXPECT_TRUE(Near(shot->GetPixel(390, 50), Color(0, 0, 0)));  // and its right one
  EXPECT_TRUE(Near(shot->GetPixel(50, 350), Color(1, 1, 0)));
  EXPECT_FALSE(Near(shot->GetPixel(300, 350), Color(1, 1, 0)));  // clipped away
}

// A texture changed in some rows only (a glyph atlas gaining a glyph) shows those rows anew
// and the others as they were; a change to the whole picture still reaches every row.
TEST_F(WindowShot, ATextureChangedInSomeRowsShowsThemAndKeepsTheRest) {
  h.Frames(1);
  const Color red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1);
  auto picture = std::make_shared<engine::Texture>(4, 4);
  picture->smooth = false;
  auto paintRow = [&](std::vector<uint8_t>& px, int row, Color c) {
    for (int x = 0; x < 4; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(row) * 4 + x) * 4];
      p[0] = static_cast<uint8_t>(c.r * 255), p[1] = static_cast<uint8_t>(c.g * 255), p[2] = static_cast<uint8_t>(c.b * 255), p[3] = 255;
    }
  };
  for (int row = 0; row < 4; ++row) paintRow(picture->MutablePixels(), row, red);
  // Rows from the top of the picture: row r covers screen rows 400 - 100 (r + 1) to 400 - 100 r.
  auto rowsShown = [&] {
    engine::Overlay::Submit({.min = {0, 0}, .max = {400, 400}, .color = Color(1, 1, 1), .texture = picture});
    auto shot = window->CaptureScreen();
    std::vector<Color> rows;
    for (int r = 0; r < 4; ++r) rows.push_back(shot ? shot->GetPixel(200, 350 - 100 * r) : Color::Clear());
    return rows;
  };
  auto expectRows = [&](std::vector<Color> want, const char* when) {
    std::vector<Color> got = rowsShown();
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(Near(got[r], want[r])) << when << ", row " << r << " " << Describe(got[r]);
  };
  expectRows({red, red, red, red}, "first upload");
  paintRow(picture->MutableRows(1, 1), 1, green);
  expectRows({red, green, red, red}, "row 1 changed");
  paintRow(picture->MutableRows(3, 1), 3, green);
  paintRow(picture->MutableRows(2, 1), 2, blue);
  expectRows({red, green, blue, green}, "rows 2 and 3 changed");
  for (int row = 0; row < 4; ++row) paintRow(picture->MutablePixels(), row, blue);
  expectRows({blue, blue, blue, blue}, "the whole picture changed");
}

TEST_F(WindowShot, ClosedMeshesShowTheirLitNearSideAlsoInAMirror) {
  engine::SceneObject* cam = h.Scene().Find("Main Camera");
  for (engine::SceneObject* r : h.Scene().Roots())
    if (r != cam) r->SetActive(false);
  // Back faces of closed meshes are not drawn: a wrong winding would show the far side,
  // lit from behind (0.45 of the colour) instead of the near side facing the light.
  struct Case {
    const char* mesh;
    engine::Vec3 scale;
  };
  const Case cases[] = {{"Sphere", {1.2f, 1.2f, 1.2f}}, {"Sphere", {-1.2f, 1.2f, 1.2f}}, {"Cube", {1, 1, 1}},
                        {"Cube", {1, -1, 1}}};
  std::vector<engine::SceneObject*> shapes;
  for (size_t i = 0; i < std::size(cases); ++i) {
    engine::SceneObject* o = h.Scene().CreateObject(cases[i].mesh);
    o->GetTransform().SetPosition({-2.4f + 1.6f * static_cast<float>(i), 0, 0});
    o->GetTransform().SetLocalScale(cases[i].scale);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->meshName = cases[i].mesh;
    r->GetMaterial()->color = Color(1, 1, 1);
    shapes.push_back(o);
  }
  h.Frames(2);
  auto shot = window->CaptureScreen();
  ASSERT_TRUE(shot);
  const float facing = 0.45f + 0.55f * 0.7035f;  // a face towards the camera, the light's share
  for (size_t i = 0; i < shapes.size(); ++i) {
    Color c = At(*shot, engine::Camera::Main()->WorldToScreenPoint(shapes[i]->GetTransform().GetPosition()));
    EXPECT_NEAR(c.r, facing, 0.06f) << cases[i].mesh << " " << i << " " << Describe(c);
  }
}

TEST_F(WindowShot, AnOpaqueQuadOverTheWholeScreenHidesTheSceneWhichIsThenNotDrawn) {
  h.Frames(1);
  h.Scene().Find("Capture Camera")->SetActive(false);  // only the screen's camera is left
  engine::Vec3 cube = ScreenOf("RedCube");
  auto picture = [](bool hole) {
    auto t = std::make_shared<engine::Texture>(2, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) t->SetPixel(x, y, Color(0, 0, 1, hole && x == 1 && y == 1 ? 0.0f : 1.0f));
    return t;
  };
  const engine::Vec2 all{540, 1124};
  struct Case {
    const char* what;
    engine::OverlayQuad cover;
    bool hides;
  };
  const Case cases[] = {
      {"flat, opaque", {.min = {0, 0}, .max = all, .color = Color(0, 0, 1)}, true},
      {"opaque picture", {.min = {-5, -5}, .max = all, .color = Color(1, 1, 1), .texture = picture(false)}, true},
      {"see-through colour", {.min = {0, 0}, .max = all, .color = Color(0, 0, 1, 0.5f)}, false},
      {"picture with a hole", {.min = {0, 0}, .max = all, .color = Color(1, 1, 1), .texture = picture(true)}, false},
      {"a pixel short", {.min = {0, 0}, .max = {539, 1124}, .color = Color(0, 0, 1)}, false},
      {"clipped", {.min = {0, 0}, .max = all, .color = Color(0, 0, 1), .clip = engine::ClipRect{{0, 0}, all}}, false},
  };
  for (const Case& c : cases) {
    engine::Overlay::Submit(c.cover);
    engine::Overlay::Submit({.min = {10, 10}, .max = {20, 20}, .color = Color(0, 1, 0)});  // after it: drawn
    auto shot = window->CaptureScreen();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(Near(shot->GetPixel(15, 15), Color(0, 1, 0))) << c.what;
    // The scene's meshes take at least two calls; the overlay here one or two.
    int draws = window->LastFrameTimes().drawCalls;
    if (c.hides) {
      EXPECT_TRUE(Near(At(*shot, cube), Color(0, 0, 1))) << c.what << " " << Describe(At(*shot, cube));
      EXPECT_LE(draws, 2) << c.what;
    } else {
      EXPECT_GT(draws, 3) << c.what;
    }
    h.Frames(1);  // a new frame starts a new overlay list
  }
}

TEST_F(WindowShot, CameraDrawsIntoItsRenderTargetAndCaptureReadsIt) {
  h.Frames(2);
  engine::Camera* capture = h.Scene().Find("Capture Camera")->GetComponent<engine::Camera>();
  ASSERT_TRUE(capture && capture->targetTexture);
  auto pic = capture->targetTexture->Capture();
  ASSERT_EQ(pic->Width(), 32);
  // That camera looks straight at the red cube with a narrow view: red fills the middle.
  EXPECT_TRUE(Near(pic->GetPixel(16, 16), Color(1, 0, 0))) << Describe(pic->GetPixel(16, 16));
  EXPECT_EQ(pic->GetFormat(), engine::Texture::Format::RGB24);
}

TEST_F(WindowShot, ParticlesAndTrailLeaveColourOnTheScreen) {
  engine::SceneObject* saw = h.Scene().Find("Saw");
  for (int i = 0; i < 20; ++i) {
    saw->GetTransform().SetPosition({-1.5f + 0.15f * static_cast<float>(i), -4, 0});
    h.Frames(1);
  }
  auto* fx = h.Scene().CreateObject("Fx")->AddComponent<engine::ParticleEffect>();
  fx->GetTransform().SetPosition({0, 4, 0});
  fx->colorStart = fx->colorEnd = Color(1, 1, 1, 1);
  fx->speedMin = fx->speedMax = 0;
  fx->sizeStart = fx->sizeEnd = 1;
  fx->Play();
  h.Frames(1);
  auto shot = window->CaptureScreen();
  engine::Vec3 p = engine::Camera::Main()->WorldToScreenPoint({0, 4, 0});
  Color dot = At(*shot, p);
  EXPECT_GT(dot.r, 0.8f) << Describe(dot);
  // Halfway along the trail behind the saw: white over the background.
  engine::Vec3 t = engine::Camera::Main()->WorldToScreenPoint({-0.5f, -4, 0});
  Color trail = At(*shot, t);
  EXPECT_GT(trail.r, 0.3f) << Describe(trail);
}

}  // namespace
}  // namespace quillo::test

namespace quillo::test {
namespace {

// The game's own render test scene, as `quillo --screenshot` draws it: lit shapes, so the
// check is on the dominant channel where each object stands.
TEST(RenderTestScene, LitShapesShowTheirColourOverTheBackground) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
  engine::RegisterRenderComponents();
  Harness h;
  auto& window = h.Engine().AddServer<engine::Window>();
  ASSERT_TRUE(window.IsOpen());
  ASSERT_TRUE(h.Engine().LoadSceneNow("RenderTest"));
  h.Frames(2);
  auto shot = window.CaptureScreen();
  ASSERT_TRUE(shot);
  auto at = [&](const char* name) {
    engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(h.Scene().Find(name)->GetTransform().GetPosition());
    return shot->GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  engine::Color red = at("RedCube"), green = at("GreenBall"), blue = at("BlueCylinder");
  EXPECT_GT(red.r, 2 * std::max(red.g, red.b)) << Describe(red);
  EXPECT_GT(green.g, 2 * std::max(green.r, green.b)) << Describe(green);
  EXPECT_GT(blue.b, 1.5f * std::max(blue.r, blue.g)) << Describe(blue);
  EXPECT_TRUE(Near(shot->GetPixel(3, 3), Color::FromBytes(0x10, 0x20, 0x40)));
}

}  // namespace
}  // namespace quillo::test
