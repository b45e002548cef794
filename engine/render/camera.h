#pragma once
// Cameras: perspective (vertical field of view) or orthographic projection, clear colour,
// drawing order, viewport rectangle and an optional render target; conversions between
// screen pixels (y up), viewport (0..1) and world points, and rays through screen points.
// Everything here works headless: the screen size then comes from Screen's virtual size.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/ray.h"
#include "engine/render/render_target.h"

namespace engine {

// What a camera clears before drawing (the numbers the game's content uses).
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;  // fractions of the screen or target, y up
};

// Keeps every living camera, copies included, in one list, so Camera::Main need not walk
// the scene.
class CameraListing {
 protected:
  CameraListing();
  CameraListing(const CameraListing&) : CameraListing() {}
  CameraListing& operator=(const CameraListing&) { return *this; }
  ~CameraListing();
  static const std::vector<CameraListing*>& Listed();
};

class Camera : public Component, private CameraListing {
 public:
  // The first enabled camera, by drawing order, on an active object tagged "MainCamera".
  static Camera* Main();
  // Enabled cameras on active objects, sorted by depth (lowest drawn first).
  static std::vector<Camera*> AllCameras();

  float fieldOfView = 60;            // vertical, degrees (perspective)
  bool orthographic = false;         // parallel projection
  float orthographicSize = 5;        // half the view height in world units (orthographic)
  float nearClipPlane = 0.3f;        // distance of the near plane along the view direction
  float farClipPlane = 1000;         // distance of the far plane
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};  // clear colour
  int clearFlags = static_cast<int>(CameraClearFlags::Skybox);  // a CameraClearFlags number
  float depth = 0;                   // drawing order among cameras
  ViewportRect rect;                 // part of the screen (or target) drawn into
  std::shared_ptr<RenderTexture> targetTexture;  // null: the screen

  // Files give the target as a size: "targetSize": [width, height] makes a new target.
  void SetTargetSize(Vec2 size);
  // Files give the rectangle as [x, y, width, height].
  void SetRect(Vec4 r) { rect = {r.x, r.y, r.z, r.w}; }

  // Size of what the camera draws into, in pixels.
  int TargetWidth() const;
  int TargetHeight() const;
  // The viewport in pixels: x, y (bottom-left, y up), width, height.
  ViewportRect PixelRect() const;
  float Aspect() const;

  Mat4 WorldToCameraMatrix() const;  // view matrix: the camera looks along +z
  Mat4 ProjectionMatrix() const;

  // Screen points are pixels (y up) with z the distance in world units in front of the
  // camera; viewport points are 0..1 across the camera's rectangle with the same z.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  // From the near plane through the screen point (z ignored).
  Ray ScreenPointToRay(Vec3 screen) const;
  Ray ViewportPointToRay(Vec3 viewport) const;
};

}  // namespace engine
