/*
 * Keeps track of the active off-screen target and copies its pixels, or those of the default
 * source when none is active, into a CPU texture. Reading and releasing go through callbacks in
 * one shared PixelSource; where nothing can be read, the copied area becomes opaque black.
 */
#include "engine/render/render_target.h"

#include <algorithm>

namespace engine {
namespace {
// Not owned; a target clears this itself when it is destroyed.
RenderTexture* g_active = nullptr;
}

namespace detail {
PixelSource& Pixels() {
  static PixelSource source;
  return source;
}
}  // namespace detail

RenderTexture::~RenderTexture() {
  if (g_active == this) g_active = nullptr;
  auto& src = detail::Pixels();
  // Handles from another generation are left alone, since the current source did not make them.
  if (gpu_.framebuffer && src.releaseTarget && gpu_.generation == src.generation) src.releaseTarget(gpu_);
}

RenderTexture* RenderTexture::GetActive() { return g_active; }
void RenderTexture::SetActive(RenderTexture* target) { g_active = target; }

std::shared_ptr<Texture> RenderTexture::Capture() {
  // Remembered and put back below, so the caller's active target is unchanged.
  RenderTexture* before = g_active;
  g_active = this;
  auto t = std::make_shared<Texture>(width_, height_, Texture::Format::RGB24);
  ReadPixels(*t, 0, 0, width_, height_);
  g_active = before;
  return t;
}

void ReadPixels(Texture& into, int x, int y, int width, int height, int dstX, int dstY) {
  if (width <= 0 || height <= 0) return;
  std::vector<uint8_t> rgba;
  auto& src = detail::Pixels();
  RenderTexture* target = RenderTexture::GetActive();
  // A target that has not been drawn to is not read at all.
  bool read = src.read && (!target || target->GpuState().drawn) && src.read(target, x, y, width, height, rgba);
  if (!read) rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  std::vector<uint8_t>& px = into.MutablePixels();
  bool opaque = into.GetFormat() == Texture::Format::RGB24;
  for (int row = 0; row < height; ++row) {
    int ty = dstY + row;  // y up in the texture
    if (ty < 0 || ty >= into.Height()) continue;
    for (int col = 0; col < width; ++col) {
      int tx = dstX + col;
      if (tx < 0 || tx >= into.Width()) continue;
      const uint8_t* s = &rgba[(static_cast<size_t>(row) * width + col) * 4];
      // Texture rows are stored from the top down: in a texture 4 high, ty = 0 goes to stored row
      // 3.
      uint8_t* d = &px[(static_cast<size_t>(into.Height() - 1 - ty) * into.Width() + tx) * 4];
      std::copy(s, s + 4, d);
      if (opaque || !read) d[3] = 255;
    }
  }
}

}  // namespace engine
