#include "engine/web/web_request.h"

#include <limits>
#include <string>

#include "engine/core/image_bytes.h"

// Kept static so that another module compiling stb_image does not clash with this copy.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
// Web pictures are PNG or JPEG; the library's other decoders stay out of reach of what a
// server sends.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

std::optional<WebImage> DecodeImage(std::string_view bytes, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<WebImage> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (bytes.empty()) return fail("no bytes");
  if (bytes.size() > kMaxImageBytes)
    return fail(std::to_string(bytes.size()) + " bytes, more than the " + std::to_string(kMaxImageBytes) +
                " an image may have");
  std::string storage, why;
  const std::optional<std::string_view> decodable = DecodableImage(bytes, storage, why);
  if (!decodable) return fail(why);
  bytes = *decodable;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  // The header first: the size is checked before a single pixel is allocated.
  if (!stbi_info_from_memory(data, size, &width, &height, &channels)) return fail("not a PNG or JPEG image");
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
      static_cast<std::int64_t>(width) * height > kMaxImagePixels)
    return fail("an image of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels is larger than the limit of " + std::to_string(kMaxImagePixels) + " pixels");
  stbi_uc* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 4);
  if (!pixels) return fail(std::string("damaged image: ") + stbi_failure_reason());
  WebImage image;
  image.width = width;
  image.height = height;
  image.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
  stbi_image_free(pixels);
  return image;
}

}  // namespace engine
