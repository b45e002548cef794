/*
 * Turns a request body into checked values. The constructor parses the JSON once; each getter then
 * looks its member up, tests the type, then the range or length, and throws BadRequest at the
 * first mismatch. A missing member reads as null, so it fails the same type test as a wrong one.
 * TextUnits decodes the UTF-8 by hand to count UTF-16 units rather than bytes.
 */
#include "tools/rankd/request_fields.h"

namespace rankd {

std::optional<size_t> TextUnits(std::string_view text) {
  size_t units = 0;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    uint32_t cp = 0;
    size_t length = 0;
    // The lead byte's high bits give the sequence length and the rest start the code point: 0xC3
    // means two bytes and leaves 0x03. A continuation byte in this place matches no case and is
    // refused.
    if (c < 0x80) cp = c, length = 1;
    else if ((c & 0xE0) == 0xC0) cp = c & 0x1F, length = 2;
    else if ((c & 0xF0) == 0xE0) cp = c & 0x0F, length = 3;
    else if ((c & 0xF8) == 0xF0) cp = c & 0x07, length = 4;
    else return std::nullopt;
    // Must come before the loop below, which would otherwise read past the end of a sequence that
    // is cut short.
    if (i + length > text.size()) return std::nullopt;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Indexed by length, this refuses overlong forms: C0 AF decodes to 0x2F in two bytes, below
    // the 0x80 that length starts at.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return std::nullopt;
    // Code points from 0x10000 up take a surrogate pair, so "a" followed by one emoji is 5 bytes
    // but 3 units.
    units += cp >= 0x10000 ? 2 : 1;
    i += length;
  }
  return units;
}

RequestFields::RequestFields(const std::string& body) {
  json_ = nlohmann::json::parse(body, nullptr, false);
  if (json_.is_discarded() || !json_.is_object())
    throw BadRequest(kBadBody, "the body must be a JSON object in UTF-8");
}

const nlohmann::json& RequestFields::Member(const char* name) const {
  // Static, so the reference handed back for a missing member outlives the call.
  static const nlohmann::json kNull;
  auto it = json_.find(name);
  return it == json_.end() ? kNull : *it;
}

int64_t RequestFields::Int(const char* name, int64_t min, int64_t max) const {
  const nlohmann::json& v = Member(name);
  if (!v.is_number_integer()) throw BadRequest(kBadType, std::string(name) + ": an integer is required");
  // Tested before the signed read, where 18446744073709551615 would turn into -1 and could pass a
  // range that allows it.
  if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX))
    throw BadRequest(kBadValue, std::string(name) + ": out of range");
  const int64_t value = v.get<int64_t>();
  if (value < min || value > max)
    throw BadRequest(kBadValue, std::string(name) + ": must be " + std::to_string(min) + " to " + std::to_string(max));
  return value;
}

bool RequestFields::Bool(const char* name) const {
  const nlohmann::json& v = Member(name);
  if (!v.is_boolean()) throw BadRequest(kBadType, std::string(name) + ": true or false is required");
  return v.get<bool>();
}

std::string RequestFields::Text(const char* name, size_t minUnits, size_t maxUnits) const {
  const nlohmann::json& v = Member(name);
  if (!v.is_string()) throw BadRequest(kBadType, std::string(name) + ": a text is required");
  const std::string& text = v.get_ref<const std::string&>();
  const std::optional<size_t> units = TextUnits(text);
  if (!units) throw BadRequest(kBadValue, std::string(name) + ": must be UTF-8 without control characters");
  if (*units < minUnits || *units > maxUnits)
    throw BadRequest(kBadValue, std::string(name) + ": must be " + std::to_string(minUnits) + " to " +
                                    std::to_string(maxUnits) + " characters long");
  return text;
}

std::optional<std::string> RequestFields::OptionalText(const char* name, size_t maxUnits) const {
  // Only null or missing counts as absent; an empty string is present and goes through Text with a
  // minimum of 0.
  if (Member(name).is_null()) return std::nullopt;
  return Text(name, 0, maxUnits);
}

}  // namespace rankd
