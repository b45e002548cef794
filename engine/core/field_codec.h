/*
 * Converts a JSON value to a C++ field through the specialisation chosen at compile time for the
 * field's type. Read gives true, or false with an error text for the loader to report. Lists and
 * optionals call the codec of their element type, so such types nest, while vectors and rotations
 * go through ReadFloats.
 */
#pragma once
// How plain field values are read from scene and template files.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/math.h"

namespace engine {

// Declared but not defined, so a field of a type without a codec fails to compile instead of
// failing at load time.
template <class M, class Enable = void>
struct FieldCodec;

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_arithmetic_v<M> && !std::is_same_v<M, bool>>> {
  static bool Read(const nlohmann::json& j, M& out, std::string& error) {
    if (!j.is_number()) { error = "expected a number"; return false; }
    if constexpr (std::is_integral_v<M>) {
      // 3.0 is refused for an integer field: JSON numbers with a fraction part are held as
      // floating point.
      if (!j.is_number_integer()) { error = "expected a whole number"; return false; }
      // Checked before the conversion, which would otherwise wrap. Unsigned values are compared as
      // 64-bit unsigned, so huge ones do not turn negative: for an 8-bit signed field 200 exceeds
      // 127 and is refused, and for an unsigned field -1 is below the minimum of 0.
      const bool fits = j.is_number_unsigned()
                            ? j.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<M>::max())
                            : j.get<std::int64_t>() >= std::int64_t(std::numeric_limits<M>::min()) &&
                                  (j.get<std::int64_t>() < 0 || std::uint64_t(j.get<std::int64_t>()) <= std::uint64_t(std::numeric_limits<M>::max()));
      if (!fits) { error = "number out of range"; return false; }
    } else {
      // Read as a double first, so that 1e39, beyond the float maximum of about 3.4e38, is
      // reported and not narrowed.
      const double value = j.get<double>();
      if (std::isfinite(value) && std::abs(value) > double(std::numeric_limits<M>::max())) {
        error = "number out of range";
        return false;
      }
    }
    out = j.get<M>();
    return true;
  }
};

// Enums are written in files as their number, not their name.
template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_enum_v<M>>> {
  static bool Read(const nlohmann::json& j, M& out, std::string& error) {
    if (!j.is_number_integer()) { error = "expected a whole number"; return false; }
    out = static_cast<M>(j.get<int64_t>());
    return true;
  }
};

template <>
struct FieldCodec<bool> {
  static bool Read(const nlohmann::json& j, bool& out, std::string& error) {
    // 0 and 1 are refused too; a number does not stand for a flag.
    if (!j.is_boolean()) { error = "expected true or false"; return false; }
    out = j.get<bool>();
    return true;
  }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(const nlohmann::json& j, std::string& out, std::string& error) {
    if (!j.is_string()) { error = "expected a text"; return false; }
    out = j.get<std::string>();
    return true;
  }
};

template <class M>
struct FieldCodec<std::optional<M>> {
  static bool Read(const nlohmann::json& j, std::optional<M>& out, std::string& error) {
    // null clears the field. A bad value leaves it as it was, because the value is read into v
    // first.
    if (j.is_null()) { out.reset(); return true; }
    M v{};
    if (!FieldCodec<M>::Read(j, v, error)) return false;
    out = std::move(v);
    return true;
  }
};

// Numbers in a fixed-size array: [x, y] or [x, y, z].
bool ReadFloats(const nlohmann::json& j, float* out, size_t n, std::string& error);

// The vector codecs pass the address of x and let ReadFloats fill what follows, so the components
// must stay adjacent floats in x, y, z, w order.
template <>
struct FieldCodec<Vec2> {
  static bool Read(const nlohmann::json& j, Vec2& v, std::string& e) { return ReadFloats(j, &v.x, 2, e); }
};
template <>
struct FieldCodec<Vec3> {
  static bool Read(const nlohmann::json& j, Vec3& v, std::string& e) { return ReadFloats(j, &v.x, 3, e); }
};
template <>
struct FieldCodec<Vec4> {
  static bool Read(const nlohmann::json& j, Vec4& v, std::string& e) { return ReadFloats(j, &v.x, 4, e); }
};
// A rotation is written as Euler degrees [x, y, z].
template <>
struct FieldCodec<Quat> {
  // The angles go into a temporary, so q changes only when all three were read.
  static bool Read(const nlohmann::json& j, Quat& q, std::string& e) {
    Vec3 deg;
    if (!ReadFloats(j, &deg.x, 3, e)) return false;
    q = Quat::Euler(deg);
    return true;
  }
};
// A colour is "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] with channels in 0..1.
template <>
struct FieldCodec<Color> {
  static bool Read(const nlohmann::json& j, Color& c, std::string& e);
};

template <class M>
struct FieldCodec<std::vector<M>> {
  static bool Read(const nlohmann::json& j, std::vector<M>& out, std::string& error) {
    if (!j.is_array()) { error = "expected a list"; return false; }
    // Filled aside and moved in at the end: one bad element leaves the old list whole, and an
    // empty JSON list empties the field.
    std::vector<M> items(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (!FieldCodec<M>::Read(j[i], items[i], error)) {
        // Each level puts its index in front, so a bad number in a list of lists reads "[2]: [1]:
        // expected a number".
        error = "[" + std::to_string(i) + "]: " + error;
        return false;
      }
    }
    out = std::move(items);
    return true;
  }
};

}  // namespace engine
