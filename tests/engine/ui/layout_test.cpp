#include <functional>
#include <optional>

#include "ui_fixture.h"

namespace {
using engine::Vec2;
using quillo::test::UiFixture;

using LayoutTest = UiFixture;

// The first quad drawn for a graphic on the given object.
const engine::OverlayQuad* QuadOf(engine::UiServer& ui, size_t index) {
  return index < ui.Quads().size() ? &ui.Quads()[index] : nullptr;
}

TEST_F(LayoutTest, CanvasScaleFollowsTheScreenAndTheMatchSetting) {
  struct Case { int w, h; float match; float scale; };
  const Case cases[] = {
      {540, 1124, 0, 0.5f},               // half the reference: half the scale
      {1080, 1920, 0, 1.0f},              // width matched
      {1080, 1920, 1, 1920.0f / 2248},    // height matched
      {2160, 2248, 0.5f, 1.41421356f},    // twice as wide, as high: the log-space middle
  };
  auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
  auto* c = canvas->GetComponent<engine::Canvas>();
  for (const Case& k : cases) {
    engine::Screen::SetSize(k.w, k.h);
    scaler->matchWidthOrHeight = k.match;
    EXPECT_NEAR(c->ScaleFactor(), k.scale, 1e-4) << k.w << "x" << k.h << " match " << k.match;
    EXPECT_NEAR(c->Size().x * c->ScaleFactor(), static_cast<float>(k.w), 1e-2);
  }
}

TEST_F(LayoutTest, AnchoredElementsKeepTheirPlaceAtTwoWindowSizes) {
  // A corner badge anchored top-right and a panel stretched with a 50-unit margin.
  engine::RectTransform* badge = Element("Badge", canvas, {200, 100}, {-20, -30}, {1, 1});
  badge->SetPivot({1, 1});
  badge->GetObject().AddComponent<engine::Image>();
  engine::SceneObject* panel = h.Scene().CreateObject("Panel", &canvas->GetTransform());
  auto* prt = panel->AddComponent<engine::RectTransform>();
  prt->SetAnchorMin({0, 0});
  prt->SetAnchorMax({1, 1});
  prt->SetSizeDelta({-100, -100});
  panel->AddComponent<engine::Image>();

  struct Case { int w, h; float scale; };
  for (Case k : {Case{540, 1124, 0.5f}, Case{1080, 1920, 1.0f}}) {
    engine::Screen::SetSize(k.w, k.h);
    // A hit test before the frame already works the new rectangles out: the frame's layout
    // must still move the elements to them.
    ui->Raycast({0, 0});
    h.Frames(1);
    ASSERT_EQ(ui->Quads().size(), 2u);
    const engine::OverlayQuad& b = *QuadOf(*ui, 0);
    EXPECT_NEAR(b.max.x, static_cast<float>(k.w) - 20 * k.scale, 1e-3) << k.w;
    EXPECT_NEAR(b.max.y, static_cast<float>(k.h) - 30 * k.scale, 1e-3) << k.w;
    EXPECT_NEAR(b.max.x - b.min.x, 200 * k.scale, 1e-3);
    EXPECT_NEAR(b.max.y - b.min.y, 100 * k.scale, 1e-3);
    const engine::OverlayQuad& p = *QuadOf(*ui, 1);
    EXPECT_NEAR(p.min.x, 50 * k.scale, 1e-3);
    EXPECT_NEAR(p.min.y, 50 * k.scale, 1e-3);
    EXPECT_NEAR(p.max.x, static_cast<float>(k.w) - 50 * k.scale, 1e-3);
    EXPECT_NEAR(p.max.y, static_cast<float>(k.h) - 50 * k.scale, 1e-3);
    EXPECT_EQ(badge->GetAnchoredPosition(), Vec2(-20, -30));
  }
}

TEST_F(LayoutTest, LocalPositionAndAnchoredPositionStayInStep) {
  // Anchored to the top centre, 100 units down: the local position is measured from the
  // canvas centre (the parent's pivot).
  engine::RectTransform* hint = Element("Temp", canvas, {100, 100}, {0, -100}, {0.5f, 1});
  engine::Transform& t = hint->GetTransform();
  EXPECT_EQ(t.GetLocalPosition().xy(), Vec2(0, 1124 - 100));
  // A tween or game code moves the transform: the anchored position follows.
  t.SetLocalPosition({250, t.GetLocalPosition().y, 0});
  EXPECT_EQ(hint->GetAnchoredPosition(), Vec2(250, -100));
  // A taller screen moves the anchor point; the anchored position is kept.
  engine::Screen::SetSize(1080, 2400);
  h.Frames(1);
  EXPECT_EQ(hint->GetAnchoredPosition(), Vec2(250, -100));
  EXPECT_NEAR(t.GetLocalPosition().y, 1200 - 100, 1e-3);
}

TEST_F(LayoutTest, ChildrenLayOutInsideTheirParentAndScaleApplies) {
  engine::RectTransform* box = Element("Box", canvas, {400, 200}, {100, 0});
  engine::RectTransform* corner = Element("Corner", &box->GetObject(), {40, 40}, {0, 0}, {0, 0});
  corner->SetPivot({0, 0});
  corner->GetObject().AddComponent<engine::Image>();
  h.Frames(1);
  ASSERT_EQ(ui->Quads().size(), 1u);
  // Box's lower-left corner in canvas units is (100 - 200, -100).
  EXPECT_NEAR(ui->Quads()[0].min.x, Px({-100, -100}).x, 1e-3);
  EXPECT_NEAR(ui->Quads()[0].min.y, Px({-100, -100}).y, 1e-3);

  // A star tweened from scale 2: the picture grows about the parent's centre.
  box->GetTransform().SetLocalScale({2, 2, 1});
  h.Frames(1);
  EXPECT_NEAR(ui->Quads()[0].min.x, Px({100 - 400, -200}).x, 1e-3);
  EXPECT_NEAR(ui->Quads()[0].max.x - ui->Quads()[0].min.x, 80 * 0.5f, 1e-3);
}

TEST_F(LayoutTest, HiddenAndTransparentGraphicsDrawNothingAndFillCutsTheQuad) {
  engine::Image* bar = ImageAt("Bar", canvas, {400, 40});
  bar->shape = "rounded";
  bar->type = engine::Image::Type::Filled;
  bar->SetFillAmount(0.25f);
  engine::Image* ghost = ImageAt("Ghost", canvas, {100, 100});
  ghost->color = {1, 1, 1, 0};
  engine::Image* off = ImageAt("Off", canvas, {100, 100});
  off->GetObject().SetActive(false);
  h.Frames(1);
  ASSERT_EQ(ui->Quads().size(), 1u);
  const engine::OverlayQuad& q = ui->Quads()[0];
  EXPECT_NEAR(q.max.x - q.min.x, 100 * 0.5f, 1e-3);
  EXPECT_NEAR(q.min.x, Px({-200, 0}).x, 1e-3);
  EXPECT_NEAR(q.uvMax.x, 0.25f, 1e-5);
  ASSERT_TRUE(q.texture);
  EXPECT_EQ(q.texture->Width(), 128);
  EXPECT_EQ(engine::Overlay::Items().size(), 1u) << "the frame's quads went to the overlay";
}

// Between frames the scene changes in every way the server's kept walk must notice; after
// each change the quads and the hit test show the scene as it is now.
TEST_F(LayoutTest, QuadsAndHitsFollowEveryChangeBetweenFrames) {
  const engine::Color red{1, 0, 0, 1};
  engine::Canvas* c = canvas->GetComponent<engine::Canvas>();
  engine::RectTransform* box = Element("Box", canvas, {400, 200});
  engine::RectTransform* corner = Element("Corner", &box->GetObject(), {40, 40}, {0, 0}, {0, 0});
  corner->SetPivot({0, 0});
  engine::Image* mark = corner->GetObject().AddComponent<engine::Image>();
  mark->color = red;
  engine::RectTransform* other = Element("Other", canvas, {200, 200}, {300, 600});
  engine::SceneObject* front = MakeCanvas("Front", 5);
  engine::Image* veil = ImageAt("Veil", front, {100, 100});
  veil->GetObject().SetActive(false);
  h.Frames(1);

  // The lower-left corner of the red quad, in canvas units.
  auto markAt = [&]() -> std::optional<Vec2> {
    for (const auto& q : ui->Quads())
      if (q.color == red) return c->FromScreen(q.min);
    return std::nullopt;
  };
  auto hitAt = [&](Vec2 canvasPoint) { return ui->Raycast(c->ToScreen(canvasPoint)); };
  ASSERT_TRUE(markAt());
  EXPECT_NEAR(markAt()->x, -200, 1e-3);
  EXPECT_EQ(hitAt({-180, -80}), &mark->GetObject());

  struct Case { const char* what; std::function<void()> change; std::optional<Vec2> mark; };
  const Case cases[] = {
      {"the parent grows", [&] { box->SetSizeDelta({600, 300}); }, Vec2{-300, -150}},
      {"the parent moves", [&] { box->GetTransform().SetLocalPosition({100, 50, 0}); }, Vec2{-200, -100}},
      {"the mark moves to another parent", [&] { corner->GetTransform().SetParent(&other->GetTransform(), false); },
       Vec2{200, 500}},
      {"its parent is switched off", [&] { other->GetObject().SetActive(false); }, std::nullopt},
      {"and on again", [&] { other->GetObject().SetActive(true); }, Vec2{200, 500}},
      {"the graphic is disabled", [&] { mark->SetEnabled(false); }, std::nullopt},
      {"and enabled", [&] { mark->SetEnabled(true); }, Vec2{200, 500}},
      {"the canvas is disabled", [&] { c->SetEnabled(false); }, std::nullopt},
      {"and enabled", [&] { c->SetEnabled(true); }, Vec2{200, 500}},
      {"the canvas's object is switched off", [&] { canvas->SetActive(false); }, std::nullopt},
      {"and on again", [&] { canvas->SetActive(true); }, Vec2{200, 500}},
      {"the screen turns wider", [&] { engine::Screen::SetSize(1080, 1124); }, Vec2{200, 500}},
  };
  Vec2 last = {-200, -100};
  for (const Case& k : cases) {
    k.change();
    h.Frames(1);
    std::optional<Vec2> now = markAt();
    ASSERT_EQ(now.has_value(), k.mark.has_value()) << k.what;
    if (!k.mark) {
      EXPECT_NE(hitAt(last + Vec2{20, 20}), &mark->GetObject()) << k.what;
      continue;
    }
    EXPECT_NEAR(now->x, k.mark->x, 1e-2) << k.what;
    EXPECT_NEAR(now->y, k.mark->y, 1e-2) << k.what;
    EXPECT_EQ(hitAt(*k.mark + Vec2{20, 20}), &mark->GetObject()) << k.what;
    last = *k.mark;
  }
  // With no frame between: a new element above the mark, then a higher canvas coming on
  // above both, then that canvas sent below.
  engine::Image* patch = ImageAt("Patch", &other->GetObject(), {200, 200});
  EXPECT_EQ(hitAt({220, 520}), &patch->GetObject());
  veil->GetObject().SetActive(true);
  veil->GetRectTransform()->SetAnchoredPosition({220, 520});
  EXPECT_EQ(hitAt({220, 520}), &veil->GetObject());
  front->GetComponent<engine::Canvas>()->sortOrder = -1;
  EXPECT_EQ(hitAt({220, 520}), &patch->GetObject());
  // A canvas made now on top covers at once; destroyed, it is gone.
  engine::SceneObject* top = MakeCanvas("Top", 7);
  engine::Image* cover = ImageAt("Cover", top, {100, 100}, {220, 520});
  EXPECT_EQ(hitAt({220, 520}), &cover->GetObject());
  h.Scene().Destroy(top);
  h.Frames(1);
  EXPECT_EQ(hitAt({220, 520}), &patch->GetObject());
}

TEST_F(LayoutTest, AMissingSpriteIsLoggedInTheFrameItWouldFirstBeDrawn) {
  engine::Image* img = ImageAt("Lost", canvas, {100, 100});
  img->spritePath = "Nowhere/lost";
  img->GetObject().SetActive(false);
  h.Frames(2);
  EXPECT_FALSE(h.Logged("Nowhere/lost")) << "not drawn yet";
  img->GetObject().SetActive(true);
  h.Frames(3);  // nothing reads the quads
  EXPECT_EQ(h.Count(engine::LogLevel::Warning, "Nowhere/lost"), 1);
}

TEST(SpriteShapes, AreFilledWhereTheShapeIsAndClearOutside) {
  struct Case { engine::SpriteShape shape; bool cornerFilled; bool centreFilled; };
  const Case cases[] = {
      {engine::SpriteShape::Rectangle, true, true},
      {engine::SpriteShape::RoundedRectangle, false, true},
      {engine::SpriteShape::Circle, false, true},
      {engine::SpriteShape::Star, false, true},
  };
  for (const Case& c : cases) {
    auto s = engine::Sprite::Shape(c.shape);
    ASSERT_TRUE(s && s->texture);
    EXPECT_EQ(s->texture->GetPixel(1, 1).a > 0.5f, c.cornerFilled) << s->name;
    EXPECT_EQ(s->texture->GetPixel(64, 64).a > 0.5f, c.centreFilled) << s->name;
  }
  // The star's top point is filled, the space between two points is not.
  auto star = engine::Sprite::Shape(engine::SpriteShape::Star);
  EXPECT_GT(star->texture->GetPixel(64, 121).a, 0.5f);
  EXPECT_LT(star->texture->GetPixel(30, 107).a, 0.5f);
  EXPECT_EQ(engine::Sprite::ShapeByName("hexagon"), engine::SpriteShape::None);
}

}  // namespace
