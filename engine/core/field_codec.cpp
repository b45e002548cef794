/*
 * Reads fixed-length number lists and colours from JSON, leaving an error text at the first
 * mismatch.
 */
#include "engine/core/field_codec.h"

namespace engine {

bool ReadFloats(const nlohmann::json& j, float* out, size_t n, std::string& error) {
  if (!j.is_array() || j.size() != n) {
    error = "expected a list of " + std::to_string(n) + " numbers";
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) {
      error = "expected a number at [" + std::to_string(i) + "]";
      return false;
    }
    out[i] = j[i].get<float>();
  }
  return true;
}

bool FieldCodec<Color>::Read(const nlohmann::json& j, Color& c, std::string& e) {
  if (j.is_string()) {
    if (Color::FromHex(j.get<std::string>().c_str(), c)) return true;
    e = "expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\"";
    return false;
  }
  // [1, 0.5, 0] becomes an opaque colour; anything but a text or a list of three falls through to
  // the four-number reader and its error.
  if (j.is_array() && j.size() == 3) {
    c.a = 1;
    return ReadFloats(j, &c.r, 3, e);
  }
  return ReadFloats(j, &c.r, 4, e);
}

}  // namespace engine
