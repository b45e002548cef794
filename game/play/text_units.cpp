#include "game/play/text_units.h"

#include <cstdint>

namespace proQuillo {

namespace {

// Bytes of the UTF-8 sequence at pos and its 16-bit units (1 or 2); an invalid sequence is
// one byte and one unit.
struct Sequence {
  size_t bytes;
  size_t units;
};

Sequence NextSequence(std::string_view s, size_t pos) {
  const auto b0 = static_cast<uint8_t>(s[pos]);
  size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || pos + len > s.size()) return {1, 1};
  uint32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (size_t i = 1; i < len; ++i) {
    const auto b = static_cast<uint8_t>(s[pos + i]);
    if ((b & 0xC0) != 0x80) return {1, 1};
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
  static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return {1, 1};
  return {len, cp >= 0x10000 ? 2u : 1u};
}

}  // namespace

size_t Utf16Length(std::string_view utf8) {
  size_t units = 0;
  for (size_t pos = 0; pos < utf8.size();) {
    Sequence seq = NextSequence(utf8, pos);
    units += seq.units;
    pos += seq.bytes;
  }
  return units;
}

std::string Utf16Substring(std::string_view utf8, size_t start, size_t count) {
  const size_t end = count > SIZE_MAX - start ? SIZE_MAX : start + count;
  std::string out;
  size_t unit = 0;
  for (size_t pos = 0; pos < utf8.size() && unit < end;) {
    Sequence seq = NextSequence(utf8, pos);
    if (unit >= start && unit + seq.units <= end) out.append(utf8.substr(pos, seq.bytes));
    unit += seq.units;
    pos += seq.bytes;
  }
  return out;
}

}  // namespace proQuillo
