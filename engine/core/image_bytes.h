#pragma once
// Encoded pictures made safe for the image decoder (stb_image), which trusts some fields of
// what it reads. Header-only: the web and the render decoders both use it.
//   - A PNG whose first data chunk ("IDAT") is empty makes it copy zero bytes to a null
//     buffer. Empty data chunks carry nothing, so they are dropped before decoding.
//   - A PNG chunk that claims more bytes than the file has makes it grow its buffer to the
//     claim (2 GB from 73 bytes) before finding the bytes missing: the picture is refused.
//   - A JPEG Huffman table whose code counts add up to more than 256 makes it write past its
//     table. Such a table is no valid JPEG: the picture is refused.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// False for a PNG with a chunk longer than the bytes after it; true for anything else.
inline bool PngChunksFit(std::string_view bytes) {
  constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (!bytes.starts_with(kSignature)) return true;
  for (size_t at = kSignature.size(); at + 8 <= bytes.size();) {
    const std::uint64_t length = (std::uint64_t(std::uint8_t(bytes[at])) << 24) |
                                 (std::uint64_t(std::uint8_t(bytes[at + 1])) << 16) |
                                 (std::uint64_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint8_t(bytes[at + 3]);
    if (at + 8 + length > bytes.size()) return false;
    at += 12 + length;
  }
  return true;
}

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
  while (at + 8 <= bytes.size()) {  // a length and a type; the checksum may be cut off
    const std::uint64_t length = be32(at);
    const size_t end = at + 12 + length;
    if (length == 0 && bytes.substr(at + 4, 4) == "IDAT") {
      if (!out) out.emplace();
      out->append(bytes.substr(kept, at - kept));
      kept = std::min<size_t>(end, bytes.size());
    }
    if (end > bytes.size()) break;  // a cut chunk: the decoder reports it
    at = end;
  }
  if (out) out->append(bytes.substr(kept));
  return out;
}

// False for a JPEG with a Huffman table of more than 256 codes; true for anything else (the
// decoder reports what else is wrong).
inline bool JpegTablesFit(std::string_view bytes) {
  auto byte = [&](size_t at) { return std::uint8_t(bytes[at]); };
  // The decoder takes any run of 0xFF fill bytes before a marker, the start marker too.
  size_t at = 0;
  while (at < bytes.size() && byte(at) == 0xFF) ++at;
  if (at == 0 || at >= bytes.size() || byte(at) != 0xD8) return true;
  ++at;
  while (at + 4 <= bytes.size()) {
    if (byte(at) != 0xFF) {
      ++at;  // entropy-coded data after a scan, up to the next marker
      continue;
    }
    const std::uint8_t marker = byte(at + 1);
    if (marker == 0x00 || marker == 0xFF || (marker >= 0xD0 && marker <= 0xD7)) {
      ++at;  // a stuffed byte, fill, or a restart marker inside a scan
      continue;
    }
    if (marker == 0xD9) break;  // end of image
    const size_t length = (size_t(byte(at + 2)) << 8) | byte(at + 3);
    const size_t end = at + 2 + length;
    if (length < 2) break;
    if (marker == 0xC4) {  // Huffman tables: class/id, 16 counts, then the symbols
      // As the decoder reads them: tables while the segment's length lasts, each with its
      // 16 counts read on whatever follows (past the segment, zeros past the end).
      for (size_t table = at + 4; table < end && table < bytes.size();) {
        size_t codes = 0;
        for (size_t i = table + 1; i < table + 17 && i < bytes.size(); ++i) codes += byte(i);
        if (codes > 256) return false;
        table += 17 + codes;
      }
    }
    if (end > bytes.size()) break;  // cut short: the decoder reports it
    at = end;
  }
  return true;
}

// The bytes the decoder may be given: the picture's own, or a copy in storage without its
// empty data chunks; nullopt with why for a picture the guards above refuse. Every decoder
// goes through this one gate.
inline std::optional<std::string_view> DecodableImage(std::string_view bytes, std::string& storage, std::string& why) {
  if (!JpegTablesFit(bytes)) {
    why = "damaged image: a JPEG Huffman table holds more than 256 codes";
    return std::nullopt;
  }
  if (!PngChunksFit(bytes)) {
    why = "damaged image: a PNG chunk claims more bytes than there are";
    return std::nullopt;
  }
  if (std::optional<std::string> cleaned = PngWithoutEmptyData(bytes)) {
    storage = std::move(*cleaned);
    return std::string_view(storage);
  }
  return bytes;
}

}  // namespace engine
