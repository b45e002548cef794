#pragma once
// Render targets: an off-screen picture a camera can draw into, read back into a texture.
#include <memory>

#include "engine/render/texture.h"

namespace engine {

class RenderTexture {
 public:
  RenderTexture(int width, int height) : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1) {}
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  // The target that pixel reads come from (null: the screen).
  static RenderTexture* GetActive();
  static void SetActive(RenderTexture* target);

  // The whole target as a new 24-bit RGB texture (what the last camera drawing into it
  // left; black when nothing was drawn, as always without a renderer).
  std::shared_ptr<Texture> Capture();

  // The renderer's side: the GPU framebuffer, tagged with the renderer generation that made it.
  struct Gpu {
    unsigned framebuffer = 0, color = 0, depth = 0;  // GL names, 0 when not made yet
    uint64_t generation = 0;                         // renderer that owns the names
    bool drawn = false;                              // a camera drew into it
  };
  Gpu& GpuState() { return gpu_; }

 private:
  int width_, height_;
  Gpu gpu_;
};

// Reads the rectangle (x, y, width, height) of the active target (y up) into the texture at
// (dstX, dstY). Without a renderer the pixels read as opaque black.
void ReadPixels(Texture& into, int x, int y, int width, int height, int dstX = 0, int dstY = 0);

namespace detail {
// Set by a live renderer: reads RGBA pixels (rows bottom first) of a target, null = screen.
struct PixelSource {
  bool (*read)(RenderTexture* target, int x, int y, int w, int h, std::vector<uint8_t>& rgba) = nullptr;
  void (*releaseTarget)(RenderTexture::Gpu& gpu) = nullptr;
  uint64_t generation = 0;
};
PixelSource& Pixels();
}  // namespace detail

}  // namespace engine
