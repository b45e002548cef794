/*
 * Keeps a picture as RGBA bytes on the CPU, top row first, and moves it in and out of PNG through
 * stb. The loaders all end in LoadImage, which decodes and hands the result to SetPixels, where
 * size and pixels are replaced together. Edits raise a version number and widen a range of changed
 * rows; a renderer compares both with its GPU copy, uploads what differs and then calls Uploaded
 * to start a new range. The destructor passes the GPU name back through the shared releaser.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/image_bytes.h"

// Both stb parts are compiled static here, so other modules may keep copies of their own.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

namespace detail {
// Built on the first call, so a texture made during static initialisation elsewhere can already
// use it.
GpuReleaser& Releaser() {
  static GpuReleaser releaser;
  return releaser;
}
}  // namespace detail

namespace {
// Clamps before scaling so the cast cannot wrap, and rounds to nearest: 0.5 gives 127.5, stored as
// 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

// Negative sizes become 0. The buffer is sized from the clamped members, which works because they
// are declared before pixels_.
Texture::Texture(int width, int height, Format format)
    : width_(std::max(0, width)), height_(std::max(0, height)), format_(format),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {
  if (format_ == Format::RGB24)
    for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
}

// The GPU state is left out on purpose: two textures holding one GL name would both release it.
// The copy starts with no name and gets its own upload.
Texture::Texture(const Texture& o)
    : smooth(o.smooth), repeat(o.repeat), width_(o.width_), height_(o.height_), format_(o.format_), pixels_(o.pixels_) {}

Texture::~Texture() {
  auto& r = detail::Releaser();
  // A name is only meaningful to the renderer that made it; under a later generation the same
  // number could belong to another texture.
  if (gpu_.id && r.releaseTexture && gpu_.generation == r.generation) r.releaseTexture(gpu_.id);
}

// Separate edits merge into one covering range: rows [10, 14) then [30, 32) give [10, 32). The
// whole buffer is returned, so writes outside the named rows would not be counted.
std::vector<uint8_t>& Texture::MutableRows(int top, int count) {
  ++version_;
  top = std::clamp(top, 0, height_);
  int bottom = std::clamp(top + count, top, height_);
  // An empty range is replaced, not merged, or its 0 would drag every later range up to the top
  // row.
  if (changedTop_ >= changedBottom_) {
    changedTop_ = top;
    changedBottom_ = bottom;
  } else {
    changedTop_ = std::min(changedTop_, top);
    changedBottom_ = std::max(changedBottom_, bottom);
  }
  return pixels_;
}

std::pair<int, int> Texture::RowsChangedSince(uint64_t uploaded) const {
  // A copy of any other version may lack edits from before this range began, so it needs every
  // row.
  if (uploaded != countedFrom_) return {0, height_};
  return {changedTop_, changedBottom_};
}

void Texture::Uploaded() {
  countedFrom_ = version_;
  changedTop_ = changedBottom_ = 0;
}

bool Texture::IsOpaque() const {
  if (opaqueVersion_ == version_) return opaque_;
  // Caches the answer under the current version; the scan stops at the first alpha below 255, and
  // a texture with no pixels counts as opaque.
  opaqueVersion_ = version_;
  opaque_ = true;
  for (size_t i = 3; i < pixels_.size() && opaque_; i += 4) opaque_ = pixels_[i] == 255;
  return opaque_;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path) {
  std::optional<std::string> bytes = ReadFile(path);
  if (!bytes) {
    Log::Error("Texture: cannot read '" + path + "'");
    return nullptr;
  }
  auto t = std::make_shared<Texture>(0, 0);
  if (!t->LoadImage(*bytes)) {
    Log::Error("Texture: '" + path + "' is not a PNG picture");
    return nullptr;
  }
  return t;
}

std::shared_ptr<Texture> Texture::FromPngBytes(std::string_view bytes) {
  auto t = std::make_shared<Texture>(0, 0);
  if (!t->LoadImage(bytes)) return nullptr;
  return t;
}

std::shared_ptr<Texture> Texture::LoadResource(std::string_view path) {
  std::filesystem::path root = Engine::Current() ? Engine::Current()->GetTemplates().ContentRoot() : DefaultContentRoot();
  std::filesystem::path file = root / "Resources" / (std::string(path) + ".png");
  std::error_code ec;
  // Checked first because LoadPng would log a missing file as an error. The error_code form
  // returns false where the other would throw.
  if (!std::filesystem::exists(file, ec)) return nullptr;
  return LoadPng(file.string());
}

bool Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  // The signs are tested before the cast, which would turn a negative size into a huge one.
  if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    Log::Error("Texture::SetPixels: " + std::to_string(rgba.size()) + " bytes do not make " + std::to_string(width) +
               " x " + std::to_string(height) + " pixels");
    return false;
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  if (format_ == Format::RGB24)
    for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
  MarkDirty();
  return true;
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  // Flips y, as rows are stored top first: in a 3 x 4 picture, (1, 0) is in row 3, at byte (3 * 3
  // + 1) * 4 = 40.
  const uint8_t* p = &pixels_[(static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4];
  return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = format_ == Format::RGB24 ? 255 : ToByte(c.a);
  // Marks all rows as changed, even for one pixel.
  MarkDirty();
}

bool Texture::LoadImage(std::string_view bytes) {
  // stb takes the length as an int.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
  // Declared outside the call so that it outlives the view, which is read until decoding ends.
  std::string storage, why;
  const std::optional<std::string_view> decodable = DecodableImage(bytes, storage, why);
  if (!decodable) return false;
  bytes = *decodable;
  int w = 0, h = 0, channels = 0;
  const auto* encoded = reinterpret_cast<const stbi_uc*>(bytes.data());
  if (stbi_info_from_memory(encoded, static_cast<int>(bytes.size()), &w, &h, &channels) &&
      (w > kMaxLoadedSide || h > kMaxLoadedSide)) {
    Log::Error("Texture: a picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is larger than " +
               std::to_string(kMaxLoadedSide) + " on a side; not loaded");
    return false;
  }
  // The final 4 asks for RGBA whatever the file holds, so the size below is always w * h * 4.
  stbi_uc* data = stbi_load_from_memory(encoded, static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) return false;
  std::vector<uint8_t> rgba(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return SetPixels(w, h, std::move(rgba));
}

std::string Texture::EncodePng() const {
  if (width_ == 0 || height_ == 0) return {};
  std::string out;
  // Captures nothing, so it converts to the plain function pointer stb wants; the output string
  // travels through ctx.
  auto sink = [](void* ctx, void* data, int size) {
    static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (format_ == Format::RGB24) {
    std::vector<uint8_t> rgb(static_cast<size_t>(width_) * height_ * 3);
    for (size_t i = 0, j = 0; i < pixels_.size(); i += 4, j += 3) {
      rgb[j] = pixels_[i];
      rgb[j + 1] = pixels_[i + 1];
      rgb[j + 2] = pixels_[i + 2];
    }
    stbi_write_png_to_func(sink, &out, width_, height_, 3, rgb.data(), width_ * 3);
  } else {
    stbi_write_png_to_func(sink, &out, width_, height_, 4, pixels_.data(), width_ * 4);
  }
  return out;
}

bool Texture::WritePng(const std::string& path) const {
  std::string png = EncodePng();
  if (png.empty()) {
    Log::Error("Texture: nothing to write to '" + path + "' (empty texture)");
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  if (!out) {
    Log::Error("Texture: cannot write '" + path + "'");
    return false;
  }
  return true;
}

}  // namespace engine
