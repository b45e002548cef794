#pragma once
// Textures: RGBA8 pixels kept on the CPU, loaded from and encoded to PNG, and uploaded to
// the GPU lazily the first time a renderer draws them (never when headless).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/math.h"

namespace engine {

class Texture {
 public:
  // RGB24 textures keep four bytes a pixel too, with alpha 255; the format decides what
  // EncodePng writes (a capture is 24-bit RGB with no alpha).
  enum class Format { RGBA32, RGB24 };

  // A texture of the given size, every pixel transparent black (opaque black for RGB24).
  Texture(int width, int height, Format format = Format::RGBA32);
  ~Texture();
  Texture(const Texture& o);
  Texture& operator=(const Texture&) = delete;

  // Null with a log line naming the file when it is missing or not a PNG.
  static std::shared_ptr<Texture> LoadPng(const std::string& path);
  static std::shared_ptr<Texture> FromPngBytes(std::string_view bytes);
  // A packaged picture by resource path without extension ("LobbyPicture/house5" reads
  // content/Resources/LobbyPicture/house5.png); null, silently, when there is none.
  static std::shared_ptr<Texture> LoadResource(std::string_view path);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Format GetFormat() const { return format_; }

  // Width * Height * 4 bytes, R G B A, rows from the top of the picture down (as in a file).
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  std::vector<uint8_t>& MutablePixels() { MarkDirty(); return pixels_; }
  // Replaces size and pixels (rgba: width * height * 4 bytes, top row first); false and
  // unchanged when the sizes do not agree.
  bool SetPixels(int width, int height, std::vector<uint8_t> rgba);
  // x from the left edge and y up from the bottom edge, as screen points are.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  // Replaces this texture's size and pixels with a decoded PNG (the picture's own size);
  // false with a log line when the bytes are not an image or claim more than
  // kMaxLoadedSide x kMaxLoadedSide pixels (checked in the header, before decoding).
  static constexpr int kMaxLoadedSide = 8192;
  bool LoadImage(std::string_view pngBytes);

  // The PNG file bytes (3 channels for RGB24, 4 for RGBA32).
  std::string EncodePng() const;
  bool WritePng(const std::string& path) const;

  // Pixels changed behind the texture's back: the GPU copy is refreshed before next use.
  void MarkDirty() {
    ++version_;
    changedTop_ = 0;
    changedBottom_ = height_;
  }
  // The pixels for a change to rows [top, top + count) only (rows from the top down): the GPU
  // copy then takes just the rows changed, not the whole picture (a glyph atlas gains a glyph).
  std::vector<uint8_t>& MutableRows(int top, int count);
  uint64_t Version() const { return version_; }
  // The rows changed since the GPU copy of version `uploaded` was made, as [top, bottom), or
  // all of them when that is not the copy the changes were counted from.
  std::pair<int, int> RowsChangedSince(uint64_t uploaded) const;
  // The GPU copy now holds the current version: changes are counted afresh.
  void Uploaded();
  // Whether every pixel has alpha 255 (RGB24 always does); worked out once per version.
  bool IsOpaque() const;

  // Sampling: linear by default; pixel art and glyph atlases may want nearest.
  bool smooth = true;
  // Repeat instead of clamping at the edges.
  bool repeat = false;

  // The renderer's side: the GPU copy, tagged with the renderer generation that made it.
  struct Gpu {
    unsigned id = 0;          // GL texture name, 0 when not uploaded
    uint64_t version = ~0ull; // pixel version it holds
    uint64_t generation = 0;  // renderer that owns the name
  };
  Gpu& GpuState() const { return gpu_; }

 private:
  int width_ = 0, height_ = 0;
  Format format_ = Format::RGBA32;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 0;
  uint64_t countedFrom_ = 0;  // the version the rows below have been changed since
  int changedTop_ = 0, changedBottom_ = 0;
  mutable uint64_t opaqueVersion_ = ~0ull;  // the version opaque_ was worked out for
  mutable bool opaque_ = false;
  mutable Gpu gpu_;
};

namespace detail {
// Set by a live renderer so that GPU copies of freed textures are released on its thread.
struct GpuReleaser {
  uint64_t generation = 0;                       // the live renderer's generation, 0: none
  void (*releaseTexture)(unsigned id) = nullptr; // queues a texture name for deletion
};
GpuReleaser& Releaser();
}  // namespace detail

}  // namespace engine
