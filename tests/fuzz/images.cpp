// Encoded pictures from the web and from archives: pixels within the limits, or nothing.
#include <string_view>

#include "engine/render/texture.h"
#include "engine/web/web_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto image = engine::DecodeImage(bytes)) {
    if (image->rgba.size() != static_cast<size_t>(image->width) * image->height * 4) __builtin_trap();
  }
  (void)engine::Texture::FromPngBytes(bytes);
  return 0;
}
