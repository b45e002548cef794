#pragma once
// PNG bytes made safe for the image decoder: a PNG whose first data chunk ("IDAT") is empty
// makes stb_image copy zero bytes to a null buffer, which is undefined behaviour. Empty data
// chunks carry nothing, so they are dropped before decoding. Header-only: the web and render
// decoders both use it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The PNG without its empty data chunks; nullopt when there is none to drop (or the bytes
// are no PNG), so that the common case copies nothing.
inline std::optional<std::string> PngWithoutEmptyData(std::string_view bytes) {
  constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (!bytes.starts_with(kSignature)) return std::nullopt;
  auto be32 = [&](size_t at) {
    return (std::uint32_t(std::uint8_t(bytes[at])) << 24) | (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint32_t(std::uint8_t(bytes[at + 3]));
  };
  std::optional<std::string> out;
  size_t at = kSignature.size();
  size_t kept = 0;  // bytes before `at` already copied into out
  while (at + 12 <= bytes.size()) {
    const std::uint64_t length = be32(at);
    const size_t end = at + 12 + length;
    if (end > bytes.size()) break;  // a cut chunk: the decoder reports it
    if (length == 0 && bytes.substr(at + 4, 4) == "IDAT") {
      if (!out) out.emplace();
      out->append(bytes.substr(kept, at - kept));
      kept = end;
    }
    at = end;
  }
  if (out) out->append(bytes.substr(kept));
  return out;
}

}  // namespace engine
