/*
 * Holds the parts of the JSON mapper that need no templates: parsing text, dumping values, error
 * messages and byte-order marks. Reading goes through Parse and then the header's recursive Read,
 * whose failures come back here to be thrown with a path. Writing builds an ordered value first
 * and hands it to Dump. Library exceptions caught here leave as MapperError.
 */
#include "engine/json/json.h"

namespace engine::json {

std::string_view StripBom(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

std::string WithBom(std::string_view text) {
  std::string out(kByteOrderMark);
  out += StripBom(text);
  return out;
}

namespace detail {

std::string Describe(const Where& where) {
  std::vector<const Where*> chain;
  // The chain runs from the innermost place outwards, so it is collected and then walked in
  // reverse. The root has no parent and is left out, since "$" stands for it.
  for (const Where* w = &where; w && w->parent; w = w->parent) chain.push_back(w);
  std::string out = "$";
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if ((*it)->isIndex) {
      out += "[" + std::to_string((*it)->index) + "]";
    } else {
      out += ".";
      out += (*it)->member;
    }
  }
  return out;
}

void ThrowMismatch(const Where& where, const char* expected, const std::string& typeName,
                   const std::string& valueText) {
  throw MapperError("JSON type mismatch at " + Describe(where) + ": expected " + expected + ", got " + typeName +
                    " " + valueText);
}

void ThrowOutOfRange(const Where& where, const std::string& valueText, int bits, bool isSigned) {
  throw MapperError("JSON value out of range at " + Describe(where) + ": " + valueText + " does not fit a " +
                    std::to_string(bits) + "-bit " + (isSigned ? "signed" : "unsigned") + " integer");
}

nlohmann::json Parse(std::string_view text) {
  using nlohmann::json;
  const json::parser_callback_t depthLimit = [](int depth, json::parse_event_t event, json&) {
    // The outermost container starts at depth 0, so depth 127 is the 128th level and still passes,
    // while depth 128 is refused. MapperError is not a json::exception, so it passes the catch
    // below unchanged.
    if (depth >= kMaxNestingDepth &&
        (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start))
      throw MapperError("JSON parse error: nested deeper than " + std::to_string(kMaxNestingDepth) + " levels");
    return true;
  };
  try {
    return json::parse(text, depthLimit);
  } catch (const json::exception& e) {
    // parse_error for bad text, out_of_range for a number no double holds (1e400)
    throw MapperError(std::string("JSON parse error: ") + e.what());
  }
}

std::string Dump(const nlohmann::ordered_json& value, const WriteOptions& options) {
  std::string text;
  try {
    text = value.dump(options.pretty ? 4 : -1);
  } catch (const nlohmann::json::type_error& e) {
    throw MapperError(std::string("JSON write error: ") + e.what());  // a text that is not UTF-8
  }
  return options.byteOrderMark ? WithBom(text) : text;
}

// Widening 0.1f directly would print 0.10000000149011612; its shortest float text is "0.1", and
// reading that back as a double gives 0.1.
double FloatForWriting(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return double(value);
  double shortest = double(value);
  std::from_chars(buffer, end, shortest);
  return shortest;
}

}  // namespace detail
}  // namespace engine::json
