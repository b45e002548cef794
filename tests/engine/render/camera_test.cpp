// Camera projection without a window: screen, viewport and world conversions both ways, rays
// through screen points, the main camera and render targets read back headless.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/render_components.h"
#include "engine/render/screen.h"
#include "harness.h"

namespace quillo::test {
namespace {

using engine::Camera;
using engine::Vec3;

// Compares axis by axis, so eps bounds each component and not the distance between the points. The
// text tells apart the many calls made from one loop.
void ExpectNear(Vec3 a, Vec3 b, float eps, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

// The tag is what makes this camera a candidate for Camera::Main; the name plays no part. The
// scene owns the camera, so the pointer is good only as long as the harness lives. Field of view,
// depth and rect keep their defaults.
Camera* MakeCamera(Harness& h, Vec3 pos, Vec3 euler, bool ortho) {
  engine::SceneObject* o = h.Scene().CreateObject("Main Camera");
  o->SetTag("MainCamera");
  o->GetTransform().SetPosition(pos);
  o->GetTransform().SetEulerAngles(euler);
  Camera* c = o->AddComponent<Camera>();
  c->orthographic = ortho;
  return c;
}

TEST(Camera, KnownPointsOnThePortraitScreen) {
  Harness h;
  // The expected pixels are worked out for this size: the centre is (270, 562), and half the
  // height of 562 pixels stands for half the view's height.
  engine::Screen::SetSize(540, 1124);
  Camera* c = MakeCamera(h, {0, 0, -10}, {0, 0, 0}, false);
  ASSERT_EQ(Camera::Main(), c);
  float top = 10 * std::tan(30 * engine::kDeg2Rad);  // half height at 10 units, fov 60
  struct Case { Vec3 world, screen; };
  // Screen z is the depth in front of the camera, so world z = 0 seen from z = -10 gives 10. In
  // the last row the depth is 20 and half the view is 20 * tan 30 = 11.55 units high, so one unit
  // is about 48.7 pixels and x comes to 318.7.
  for (Case k : {Case{{0, 0, 0}, {270, 562, 10}},
                 Case{{0, top, 0}, {270, 1124, 10}},
                 Case{{-top * 540 / 1124, -top, 0}, {0, 0, 10}},
                 Case{{1, 0, 10}, {270 + 562.0f / (20 * std::tan(30 * engine::kDeg2Rad)), 562, 20}}}) {
    ExpectNear(c->WorldToScreenPoint(k.world), k.screen, 0.05f, "perspective");
    ExpectNear(c->ScreenToWorldPoint(k.screen), k.world, 1e-3f, "perspective back");
  }
  c->orthographic = true;
  // This is half the view's height in units. Half the width follows from the screen's shape: 5 *
  // 540 / 1124 = 2.4.
  c->orthographicSize = 5;
  ExpectNear(c->WorldToScreenPoint({5.0f * 540 / 1124, 5, 3}), {540, 1124, 13}, 0.05f, "orthographic corner");
  ExpectNear(c->ScreenToWorldPoint({0, 0, 10}), {-5.0f * 540 / 1124, -5, 0}, 1e-3f, "orthographic back");
  ExpectNear(c->ViewportToWorldPoint({0.5f, 1, 10}), {0, 5, 0}, 1e-4f, "viewport top");
}

TEST(Camera, ConversionsRoundTripForMovedTurnedAndNarrowedCameras) {
  struct Case { Vec3 pos, euler; bool ortho; float fov; engine::ViewportRect rect; int w, h; };
  const Case cases[] = {
      {{0, 0, -10}, {0, 0, 0}, false, 60, {}, 540, 1124},
      {{3, -2, -7}, {20, -35, 10}, false, 40, {}, 540, 1124},
      {{0, 10, 0}, {90, 0, 0}, false, 90, {}, 1080, 2248},
      {{1, 2, -5}, {0, 30, 0}, true, 60, {}, 540, 1124},
      {{0, 0, -10}, {0, 0, 0}, false, 60, {0.25f, 0.5f, 0.5f, 0.5f}, 800, 600},
      {{-4, 1, 3}, {-15, 200, 5}, true, 60, {0, 0, 0.5f, 1}, 540, 1124},
  };
  const Vec3 worlds[] = {{0, 0, 0}, {1.5f, -2, 3}, {-3, 4, 1}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& k = cases[i];
    // A new harness for each case, so that only one camera exists at a time.
    Harness h;
    engine::Screen::SetSize(k.w, k.h);
    Camera* c = MakeCamera(h, k.pos, k.euler, k.ortho);
    c->fieldOfView = k.fov;
    c->rect = k.rect;
    for (Vec3 w : worlds) {
      Vec3 s = c->WorldToScreenPoint(w);
      // A point's z on the screen is its depth, so this also drops points between the camera and
      // its near plane, where the ray below has not yet started.
      if (s.z <= c->nearClipPlane) continue;  // behind this camera
      std::string what = "case " + std::to_string(i);
      ExpectNear(c->ScreenToWorldPoint(s), w, 2e-3f, what + " screen");
      ExpectNear(c->ViewportToWorldPoint(c->WorldToViewportPoint(w)), w, 2e-3f, what + " viewport");
      ExpectNear(c->ViewportToScreenPoint(c->ScreenToViewportPoint(s)), s, 1e-3f, what + " screen/viewport");
      // The ray through the point's screen position passes through the point.
      engine::Ray ray = c->ScreenPointToRay(s);
      EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-5f);
      Vec3 to = w - ray.origin;
      // The projection of the offset on the ray gives the distance to the nearest point of the
      // ray, which is the point itself only if the ray passes through it. This needs a direction
      // of length one, hence the check above.
      float along = engine::Dot(to, ray.direction);
      ExpectNear(ray.GetPoint(along), w, 3e-3f, what + " ray");
    }
  }
  // The size was set through static calls and not on a harness, so the default is put back after
  // the last case.
  engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
}

TEST(Camera, RayStartsOnTheNearPlaneAndOrthographicRaysAreParallel) {
  Harness h;
  engine::Screen::SetSize(540, 1124);
  Camera* c = MakeCamera(h, {0, 0, -10}, {0, 0, 0}, false);
  // The z of 0 does not pull the start back to the camera: the origin is still expected on the
  // near plane.
  engine::Ray centre = c->ScreenPointToRay({270, 562, 0});
  ExpectNear(centre.origin, {0, 0, -10 + c->nearClipPlane}, 1e-4f, "centre origin");
  ExpectNear(centre.direction, {0, 0, 1}, 1e-5f, "centre direction");
  engine::Ray corner = c->ScreenPointToRay({540, 1124, 0});
  EXPECT_GT(corner.direction.x, 0);
  EXPECT_GT(corner.direction.y, 0);
  c->orthographic = true;
  // Two opposite corners, where perspective rays would differ the most.
  engine::Ray a = c->ScreenPointToRay({0, 0, 0}), b = c->ScreenPointToRay({540, 1124, 0});
  ExpectNear(a.direction, b.direction, 1e-6f, "parallel");
  ExpectNear(a.direction, {0, 0, 1}, 1e-6f, "forward");
}

TEST(Camera, MainIsTheTaggedEnabledCameraAndOthersSortByDepth) {
  Harness h;
  Camera* other = h.Scene().CreateObject("Other")->AddComponent<Camera>();
  other->depth = 5;
  // An enabled camera is not enough: without the tag there is no main camera.
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* main = MakeCamera(h, {}, {}, false);
  main->depth = -1;
  EXPECT_EQ(Camera::Main(), main);
  auto all = Camera::AllCameras();
  ASSERT_EQ(all.size(), 2u);
  // The list runs from low depth to high, so -1 comes before 5 although that camera was created
  // later.
  EXPECT_EQ(all[0], main);
  main->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  main->SetEnabled(true);
  // Switching the object off must count as much as disabling the component, which was enabled
  // again just before.
  main->GetObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

// Main looks among the living cameras, not through the scene: copies, removals, parents
// switched off and ties must still give what a walk of the scene gives.
TEST(Camera, MainFollowsCopiesRemovalsParentsAndTies) {
  Harness h;
  engine::RegisterRenderComponents();  // a camera copied as Instantiate copies it
  Camera* first = MakeCamera(h, {}, {}, false);
  first->depth = 2;
  // The copy takes over the tag and the depth of 2, so the two tie until its depth is changed.
  Camera* copy = h.Scene().Instantiate(first->GetObject())->GetComponent<Camera>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Camera::Main(), first) << "equal depths: the earlier in the scene";
  copy->depth = 1;
  EXPECT_EQ(Camera::Main(), copy) << "the lower depth";
  engine::SceneObject* parent = h.Scene().CreateObject("Parent");
  copy->GetTransform().SetParent(&parent->GetTransform());
  // The copy's own active flag is untouched; only its parent is off, and that must be enough to
  // rule it out.
  parent->SetActive(false);
  EXPECT_EQ(Camera::Main(), first) << "under a parent switched off";
  parent->SetActive(true);
  EXPECT_EQ(Camera::Main(), copy);
  copy->GetObject().SetTag("Untagged");
  EXPECT_EQ(Camera::Main(), first) << "no longer tagged";
  copy->GetObject().SetTag("MainCamera");
  // Destroys only the camera component. It must stop counting at once, before the frame that
  // completes the removal.
  h.Scene().Destroy(copy);
  EXPECT_EQ(Camera::Main(), first) << "being destroyed";
  h.Frames(1);
  EXPECT_EQ(Camera::Main(), first);
  h.Scene().Destroy(&first->GetObject());
  h.Frames(1);
  EXPECT_EQ(Camera::Main(), nullptr);
  // A camera outside the scene (a template) is never the main one.
  engine::SceneObject loose("Loose");
  // The object has the tag and a camera but was not created by the scene, so both must be ignored.
  loose.SetTag("MainCamera");
  loose.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(Camera, RenderTargetCaptureWithoutRendererIsABlackRgbPictureOfItsSize) {
  Harness h;
  Camera* c = MakeCamera(h, {}, {}, false);
  // This also creates the target texture that the next check needs.
  c->SetTargetSize({64, 48});
  ASSERT_TRUE(c->targetTexture);
  EXPECT_EQ(c->TargetWidth(), 64);
  // With a target set, the aspect comes from its size, 64 / 48 = 1.33, and not from the screen.
  EXPECT_NEAR(c->Aspect(), 64.0f / 48, 1e-6f);
  auto shot = c->targetTexture->Capture();
  EXPECT_EQ(shot->Width(), 64);
  EXPECT_EQ(shot->Height(), 48);
  EXPECT_EQ(shot->GetFormat(), engine::Texture::Format::RGB24);
  // RGB24 stores no alpha, so a pixel reads back as opaque.
  EXPECT_EQ(shot->GetPixel(10, 10), engine::Color(0, 0, 0, 1));
  // A PNG begins with the byte 0x89 followed by the letters, hence the start at 1.
  EXPECT_EQ(shot->EncodePng().substr(1, 3), "PNG");
}

}  // namespace
}  // namespace quillo::test
