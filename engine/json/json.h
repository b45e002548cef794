#pragma once
// FEATURES
//   The record mapper: plain structs to JSON objects by member name and back.
//   - QUILLO_RECORD(Type, member, ...) after a struct, in the struct's namespace, maps up to
//     63 members; nested records, std::vector, std::map<std::string, T>, std::optional<T>,
//     bool, integers, floats, std::string and raw nlohmann::json members work.
//   - Reading: members the JSON has and the record lacks are skipped; members the JSON lacks
//     keep the record's defaults; null or missing optionals stay absent; null for a text
//     keeps its value (a text without a value reads like an absent one). Integers must be
//     integer literals within the member's range. Objects are written in member order;
//     absent optionals are written as null.
//   - FromJson<T>(text) / FromJsonValue<T>(value) throw MapperError and nothing else, naming
//     the place ("$.entries[2].Version") and what was wrong, on text that is not JSON, nested
//     deeper than kMaxNestingDepth, with a number no double holds, or on a value of the
//     wrong type. ToJson(value[, pretty | WriteOptions]) / ToJsonValue(value).
//   - UTF-8 byte-order mark: StripBom, WithBom, and WriteOptions::byteOrderMark for the
//     manifests that carry one. The reader also accepts a leading mark.
// DEPENDENCIES
//   nlohmann-json3 (headers only).
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine::json {

// A parse failure or a type mismatch; the message says what and where.
class MapperError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Deepest nesting of arrays and objects a text may have; the mapper reads recursively.
inline constexpr int kMaxNestingDepth = 128;

// The text without a leading UTF-8 byte-order mark (unchanged when it has none).
std::string_view StripBom(std::string_view text);
// The text with a leading UTF-8 byte-order mark (not doubled when it has one).
std::string WithBom(std::string_view text);

struct WriteOptions {
  bool pretty = false;         // indent by four spaces, one member a line
  bool byteOrderMark = false;  // begin the text with EF BB BF
};

namespace detail {

// A place in the document, kept as a chain on the stack and spelled out only for errors.
struct Where {
  const Where* parent = nullptr;  // the enclosing place; null at the root
  std::string_view member;        // member name or map key, when not an index
  std::size_t index = 0;          // array index
  bool isIndex = false;           // index rather than member
};
std::string Describe(const Where& where);

[[noreturn]] void ThrowMismatch(const Where& where, const char* expected, const std::string& typeName,
                                const std::string& valueText);
[[noreturn]] void ThrowOutOfRange(const Where& where, const std::string& valueText, int bits, bool isSigned);
nlohmann::json Parse(std::string_view text);
std::string Dump(const nlohmann::ordered_json& value, const WriteOptions& options);
// The double nearest to the shortest decimal of a float, so 0.1f is written as 0.1.
double FloatForWriting(float value);

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStringMap : std::false_type {};
template <class T, class C, class A> struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};
// Any nlohmann JSON value type (json, ordered_json); the library's own trait matches its
// template parameters exactly, which a hand-written pattern does not on every compiler.
template <class T> using IsBasicJson = nlohmann::detail::is_basic_json<T>;

// Found by argument-dependent lookup next to each record; this declaration only gives the
// name something to refer to.
void QuilloRecordRead() = delete;
void QuilloRecordWrite() = delete;

template <class T>
concept Record = requires(const nlohmann::json& j, T& t, const Where& w) { QuilloRecordRead(j, t, w); };

template <class J>
[[noreturn]] void Mismatch(const J& j, const Where& where, const char* expected) {
  std::string text = j.dump();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  ThrowMismatch(where, expected, j.type_name(), text);
}

template <class J, class T>
void Read(const J& j, T& out, const Where& where) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) Mismatch(j, where, "a boolean");
    out = j.template get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    if (!j.is_number_integer()) Mismatch(j, where, "an integer");
    if (j.is_number_unsigned()) {
      const auto value = j.template get<std::uint64_t>();
      if (value > std::uint64_t(std::numeric_limits<T>::max()))
        ThrowOutOfRange(where, j.dump(), int(sizeof(T) * 8), std::is_signed_v<T>);
      out = T(value);
    } else {
      const auto value = j.template get<std::int64_t>();
      const bool fits = std::is_signed_v<T> ? value >= std::int64_t(std::numeric_limits<T>::min()) &&
                                                  value <= std::int64_t(std::numeric_limits<T>::max())
                                            : value >= 0 && std::uint64_t(value) <= std::uint64_t(std::numeric_limits<T>::max());
      if (!fits) ThrowOutOfRange(where, j.dump(), int(sizeof(T) * 8), std::is_signed_v<T>);
      out = T(value);
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) Mismatch(j, where, "a number");
    out = T(j.template get<double>());
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_null()) return;
    if (!j.is_string()) Mismatch(j, where, "a string");
    out = j.template get_ref<const std::string&>();
  } else if constexpr (IsOptional<T>::value) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    typename T::value_type value{};
    Read(j, value, where);
    out = std::move(value);
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) Mismatch(j, where, "an array");
    out.clear();
    out.reserve(j.size());
    std::size_t i = 0;
    for (const auto& element : j) {
      Read(element, out.emplace_back(), Where{&where, {}, i++, true});
    }
  } else if constexpr (IsStringMap<T>::value) {
    if (!j.is_object()) Mismatch(j, where, "an object");
    out.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
      Read(it.value(), out[it.key()], Where{&where, it.key(), 0, false});
    }
  } else if constexpr (IsBasicJson<T>::value) {
    out = T(j);
  } else if constexpr (Record<T>) {
    if (!j.is_object()) Mismatch(j, where, "an object");
    QuilloRecordRead(j, out, where);
  } else {
    static_assert(sizeof(T) == 0, "type has no JSON mapping: add QUILLO_RECORD for it");
  }
}

template <class J, class T>
void ReadMember(const J& j, std::string_view name, T& out, const Where& where) {
  auto it = j.find(name);
  if (it == j.end()) return;  // absent: the record's default stands
  Read(*it, out, Where{&where, name, 0, false});
}

template <class J, class T>
void Write(J& j, const T& value) {
  if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> || std::is_same_v<T, std::string>) {
    j = value;
  } else if constexpr (std::is_same_v<T, float>) {
    j = FloatForWriting(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    j = double(value);
  } else if constexpr (IsOptional<T>::value) {
    if (value) Write(j, *value);
    else j = nullptr;
  } else if constexpr (IsVector<T>::value) {
    j = J::array();
    for (const auto& element : value) Write(j.emplace_back(), element);
  } else if constexpr (IsStringMap<T>::value) {
    j = J::object();
    for (const auto& [key, element] : value) Write(j[key], element);
  } else if constexpr (IsBasicJson<T>::value) {
    j = J(value);
  } else if constexpr (Record<T>) {
    j = J::object();
    QuilloRecordWrite(j, value);
  } else {
    static_assert(sizeof(T) == 0, "type has no JSON mapping: add QUILLO_RECORD for it");
  }
}

}  // namespace detail

// Reads a record (or vector, map, ...) from a parsed value.
template <class T, class J>
T FromJsonValue(const J& value) {
  T out{};
  detail::Read(value, out, detail::Where{});
  return out;
}

// Reads a record (or vector, map, ...) from JSON text.
template <class T>
T FromJson(std::string_view text) {
  return FromJsonValue<T>(detail::Parse(text));
}

// The JSON value of a record; pass nlohmann::ordered_json to keep member order.
template <class J = nlohmann::json, class T>
J ToJsonValue(const T& value) {
  J out;
  detail::Write(out, value);
  return out;
}

template <class T>
std::string ToJson(const T& value, const WriteOptions& options) {
  return detail::Dump(ToJsonValue<nlohmann::ordered_json>(value), options);
}

template <class T>
std::string ToJson(const T& value, bool pretty = false) {
  return ToJson(value, WriteOptions{pretty, false});
}

}  // namespace engine::json

#define QUILLO_JSON_READ_MEMBER(m) \
  ::engine::json::detail::ReadMember(quillo_json_j, #m, quillo_json_r.m, quillo_json_where);
#define QUILLO_JSON_WRITE_MEMBER(m) ::engine::json::detail::Write(quillo_json_j[#m], quillo_json_r.m);

// Maps Type's listed members to JSON members of the same names. Use it after the struct,
// at namespace scope in the struct's own namespace.
#define QUILLO_RECORD(Type, ...)                                                                   \
  template <class QuilloJson>                                                                      \
  inline void QuilloRecordRead(const QuilloJson& quillo_json_j, Type& quillo_json_r,               \
                               const ::engine::json::detail::Where& quillo_json_where) {           \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(QUILLO_JSON_READ_MEMBER, __VA_ARGS__))                \
  }                                                                                                \
  template <class QuilloJson>                                                                      \
  inline void QuilloRecordWrite(QuilloJson& quillo_json_j, const Type& quillo_json_r) {            \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(QUILLO_JSON_WRITE_MEMBER, __VA_ARGS__))               \
  }
