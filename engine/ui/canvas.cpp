/*
 * Keeps the list of live canvases and converts between an element's own space, canvas units
 * centred on the canvas, and screen pixels. The free functions climb to the root canvas, relate
 * the element to it through world space, and leave the scale to ToScreen or FromScreen. Scale and
 * size are worked out from Screen on each call, so nothing here has to be refreshed after a
 * resize.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/screen.h"

namespace engine {

float CanvasScaler::ScaleFor(Vec2 screen) const {
  // A factor that is not positive falls back to 1, since Size and FromScreen divide by the result.
  if (mode == Mode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // Matching in log space keeps a blend of the two fits symmetric: half way between fitting
  // a screen twice as wide and one half as high is no scale at all.
  float w = std::log2(screen.x / referenceResolution.x);
  float h = std::log2(screen.y / referenceResolution.y);
  float m = Clamp01(matchWidthOrHeight);
  // With a 1080 x 2248 reference, a 2160 x 2248 screen gives w = 1 and h = 0: a match of 0 scales
  // by 2, 1 by 1, and 0.5 by about 1.41.
  return std::exp2(w + (h - w) * m);
}

namespace {
// Main thread only.
std::vector<Canvas*>& Canvases() {
  static std::vector<Canvas*> all;
  return all;
}
uint64_t g_canvasesVersion = 0;

// Reached from both OnDestroy and the destructor; the version moves only when the canvas was still
// listed.
void Forget(Canvas* c) {
  if (std::erase(Canvases(), c)) ++g_canvasesVersion;
}
}  // namespace

const std::vector<Canvas*>& Canvas::All() { return Canvases(); }
uint64_t Canvas::AllVersion() { return g_canvasesVersion; }
Canvas::~Canvas() { Forget(this); }
void Canvas::OnCreate() {
  Canvases().push_back(this);
  ++g_canvasesVersion;
}
void Canvas::OnDestroy() { Forget(this); }

bool Canvas::IsRoot() const {
  for (Transform* t = GetTransform().GetParent(); t; t = t->GetParent())
    if (t->GetObject().GetComponent<Canvas>()) return false;
  return true;
}

float Canvas::ScaleFactor() const {
  Vec2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  CanvasScaler* scaler = GetObject().GetComponent<CanvasScaler>();
  return scaler && scaler->IsEnabled() ? scaler->ScaleFor(screen) : 1.0f;
}

Vec2 Canvas::Size() const {
  float s = ScaleFactor();
  return {static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
}

UiRect Canvas::Rect() const {
  Vec2 size = Size();
  return {size * -0.5f, size};
}

// At scale 2 a 1080 pixel width is 540 units, so x = 0 goes to (0 + 270) * 2 = 540, the middle.
Vec2 Canvas::ToScreen(Vec2 p) const { return (p + Size() * 0.5f) * ScaleFactor(); }
Vec2 Canvas::FromScreen(Vec2 p) const { return p / ScaleFactor() - Size() * 0.5f; }

}  // namespace engine

namespace engine {

Canvas* RootCanvasOf(const Transform& t) {
  Canvas* found = nullptr;
  // Does not stop at the first canvas found: with nested canvases the topmost one wins.
  for (const Transform* p = &t; p; p = p->GetParent())
    if (Canvas* c = p->GetObject().GetComponent<Canvas>()) found = c;
  return found;
}

Mat4 ToCanvasMatrix(const Transform& element, const Canvas& canvas) {
  return canvas.GetTransform().WorldToLocal() * element.LocalToWorld();
}

bool ScreenPointToLocal(const Transform& element, Vec2 screen, Vec2& local) {
  Canvas* canvas = RootCanvasOf(element);
  if (!canvas) return false;
  Vec2 c = canvas->FromScreen(screen);
  local = ToCanvasMatrix(element, *canvas).Inverse().MultiplyPoint3x4(Vec3(c, 0)).xy();
  return true;
}

bool ScreenCentreOf(const Transform& element, Vec2& screen) {
  const auto* rt = element.GetObject().GetComponent<RectTransform>();
  Canvas* canvas = RootCanvasOf(element);
  if (!rt || !canvas) return false;
  Vec2 c = rt->GetRect().Center();
  screen = canvas->ToScreen(ToCanvasMatrix(element, *canvas).MultiplyPoint3x4(Vec3(c, 0)).xy());
  return true;
}

bool ScreenRectOf(const Transform& element, UiRect& screen) {
  const auto* rt = element.GetObject().GetComponent<RectTransform>();
  Canvas* canvas = RootCanvasOf(element);
  if (!rt || !canvas) return false;
  UiRect local = rt->GetRect();
  Mat4 m = ToCanvasMatrix(element, *canvas);
  Vec2 lo(1e30f, 1e30f), hi(-1e30f, -1e30f);
  // All four corners are needed: under rotation any of them can be the outermost.
  for (Vec2 c : {local.min, local.Max(), Vec2(local.min.x, local.Max().y), Vec2(local.Max().x, local.min.y)}) {
    Vec2 s = canvas->ToScreen(m.MultiplyPoint3x4(Vec3(c, 0)).xy());
    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
  }
  screen = {lo, hi - lo};
  return true;
}

}  // namespace engine
