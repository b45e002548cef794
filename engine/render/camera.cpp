/*
 * Finds the cameras to draw with and converts points between world, viewport and screen. World
 * points pass through the view matrix and are divided by the view's half extent at their depth to
 * give viewport points, which PixelRect then places on the target in pixels; the way back undoes
 * the same steps. Aspect, the projection and the rays build on PixelRect too, so they follow a
 * change of the target or the rectangle at once.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/screen.h"

namespace engine {

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out;
  Engine* e = Engine::Current();
  if (!e) return out;
  for (Camera* c : e->GetScene().FindComponents<Camera>())
    if (c->IsEnabled()) out.push_back(c);
  // Stable, so cameras of equal depth keep the scene walk's order, which Main relies on to break
  // ties.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

namespace {
std::vector<CameraListing*>& Living() {  // main thread only
  // Made on first use, so a camera constructed before main still finds the list ready.
  static std::vector<CameraListing*> all;
  return all;
}
}  // namespace

CameraListing::CameraListing() { Living().push_back(this); }
CameraListing::~CameraListing() { std::erase(Living(), this); }
const std::vector<CameraListing*>& CameraListing::Listed() { return Living(); }

// The living cameras are far fewer than the scene's objects. Only when two candidates share
// the lowest depth does the walk's order have to break the tie.
Camera* Camera::Main() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  const Scene* scene = &e->GetScene();
  Camera* best = nullptr;
  bool tied = false;
  for (CameraListing* listed : Listed()) {
    Camera* c = static_cast<Camera*>(listed);
    // The list also holds cameras of other scenes and ones being destroyed, so each is checked
    // here.
    if (c->GetScene() != scene || c->IsDestroying() || !c->IsEnabled() || !c->GetObject().ActiveInHierarchy() ||
        !c->GetObject().CompareTag("MainCamera"))
      continue;
    if (!best || c->depth < best->depth) {
      best = c;
      // A lower depth makes earlier ties irrelevant: depths 1, 1, 0 set the flag and then clear
      // it.
      tied = false;
    } else if (!(best->depth < c->depth)) {
      tied = true;  // an equal depth (or no order at all)
    }
  }
  if (!tied) return best;
  for (Camera* c : AllCameras())
    if (c->GetObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

void Camera::SetTargetSize(Vec2 size) {
  targetTexture = size.x > 0 && size.y > 0
                      ? std::make_shared<RenderTexture>(static_cast<int>(size.x), static_cast<int>(size.y))
                      : nullptr;
}

int Camera::TargetWidth() const { return targetTexture ? targetTexture->Width() : Screen::Width(); }
int Camera::TargetHeight() const { return targetTexture ? targetTexture->Height() : Screen::Height(); }

ViewportRect Camera::PixelRect() const {
  float w = static_cast<float>(TargetWidth()), h = static_cast<float>(TargetHeight());
  // Both edges are clamped, not the width: x -0.25 with width 0.5 covers 0 to 0.25, which is 200
  // pixels of 800. The one-pixel minimum below keeps Aspect and ScreenToViewportPoint from
  // dividing by zero.
  float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  return {x0 * w, y0 * h, std::max(1.0f, (x1 - x0) * w), std::max(1.0f, (y1 - y0) * h)};
}

float Camera::Aspect() const {
  ViewportRect p = PixelRect();
  return p.width / p.height;
}

// The view ignores the camera's scale, so a scaled parent does not squash the picture.
Mat4 Camera::WorldToCameraMatrix() const {
  return Mat4::TRS(GetTransform().GetPosition(), GetTransform().GetRotation(), Vec3::One()).Inverse();
}

Mat4 Camera::ProjectionMatrix() const {
  if (orthographic) return Mat4::Orthographic(orthographicSize, Aspect(), nearClipPlane, farClipPlane);
  return Mat4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

// Half the view's height and width at distance z in front of the camera.
static Vec2 HalfExtent(const Camera& c, float z) {
  // At 60 degrees and z 10 the half height is 10 × tan 30°, about 5.77; an orthographic view has
  // the same extent at each z.
  float halfH = c.orthographic ? c.orthographicSize : z * std::tan(c.fieldOfView * kDeg2Rad * 0.5f);
  return {halfH * c.Aspect(), halfH};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 v = WorldToCameraMatrix().MultiplyPoint3x4(world);
  // In the camera's own plane a perspective extent shrinks to zero, so the centre is returned
  // instead of a division by it.
  if (!orthographic && std::fabs(v.z) < 1e-7f) return {0.5f, 0.5f, v.z};
  Vec2 half = HalfExtent(*this, v.z);
  // Behind a perspective camera the extent is negative and the point comes out mirrored; callers
  // tell this by the negative z.
  return {v.x / half.x * 0.5f + 0.5f, v.y / half.y * 0.5f + 0.5f, v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
  Vec2 half = HalfExtent(*this, vp.z);
  Vec3 local((vp.x * 2 - 1) * half.x, (vp.y * 2 - 1) * half.y, vp.z);
  return GetTransform().GetPosition() + GetTransform().GetRotation() * local;
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
  ViewportRect p = PixelRect();
  return {(s.x - p.x) / p.width, (s.y - p.y) / p.height, s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 vp) const {
  ViewportRect p = PixelRect();
  return {p.x + vp.x * p.width, p.y + vp.y * p.height, vp.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vec3 vp) const {
  Vec3 nearPoint = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
  // Perspective rays spread from the camera through the near point, so the near distance must not
  // be 0. The ray starts on the near plane, and distances along it count from there.
  Vec3 dir = orthographic ? GetTransform().Forward() : (nearPoint - GetTransform().GetPosition()).Normalized();
  return {nearPoint, dir};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace engine
