/*
 * Converts text to numbers, and date-times to and from six fields joined by '#'. The number
 * parsers trim blanks, accept only a complete decimal number and answer 0 for anything else, so a
 * caller cannot tell bad text from a real zero. String2DateTime builds on Str2Int and has two
 * kinds of failure: empty text or a wrong field count is logged and gives a default DateTime,
 * while six fields that form no valid date throw.
 */
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/play/math_handle.h"

namespace proQuillo {

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Skips a run of digits from pos; returns how many there were.
size_t SkipDigits(std::string_view s, size_t& pos) {
  size_t start = pos;
  while (pos < s.size() && IsDigit(s[pos])) ++pos;
  return pos - start;
}

}  // namespace

int MathHandle::Str2Int(std::string_view str) {
  std::string_view s = TrimBlanks(str);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return 0;
  int64_t value = 0;
  for (char c : s) {
    if (!IsDigit(c)) return 0;
    value = value * 10 + (c - '0');
    // Checked at each digit, so value stays far below the int64 limit however long the text is.
    // The extra 1 lets 2147483648 through for the sake of -2147483648.
    if (value > int64_t{INT32_MAX} + 1) return 0;  // does not fit an int32
  }
  if (negative) value = -value;
  // Without a minus sign 2147483648 is still one too large, and is refused here.
  if (value > INT32_MAX) return 0;
  return static_cast<int>(value);
}

float MathHandle::Str2Float(std::string_view str) {
  std::string_view s = TrimBlanks(str);
  // std::from_chars takes a leading minus but no plus, so the plus is removed first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  // Check the whole text is one decimal number before converting, so that "1.5x", "inf",
  // "nan" and hexadecimal forms count as no number.
  size_t pos = (!s.empty() && s.front() == '-') ? 1 : 0;
  size_t intDigits = SkipDigits(s, pos), fracDigits = 0;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    fracDigits = SkipDigits(s, pos);
  }
  // Digits on one side of the point are enough: "5." and ".5" pass, "." does not.
  if (intDigits + fracDigits == 0) return 0;
  if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
    ++pos;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
    // An exponent mark needs digits after it. from_chars alone would read "1e" as 1 and stop
    // before the 'e'.
    if (SkipDigits(s, pos) == 0) return 0;
  }
  if (pos != s.size()) return 0;
  float value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Out of range (too large, or too small to be told from 0): no float holds it.
  if (ec != std::errc() || end != s.data() + s.size()) return 0;
  return value;
}

std::string MathHandle::DateTime2String(const DateTime& date) {
  // Fields are not padded with zeros, for example 2024#3#5#7#0#9.
  return std::to_string(date.year) + "#" + std::to_string(date.month) + "#" + std::to_string(date.day) + "#" +
         std::to_string(date.hour) + "#" + std::to_string(date.minute) + "#" + std::to_string(date.second);
}

DateTime MathHandle::String2DateTime(std::string_view str) {
  if (str.empty()) {
    engine::Log::Info("传入字段为空");
    return DateTime{};
  }
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (size_t hash = str.find('#'); hash != std::string_view::npos; hash = str.find('#', start)) {
    pieces.push_back(str.substr(start, hash - start));
    start = hash + 1;
  }
  // The text after the last '#' is a piece too, even when empty, so five separators give the six
  // pieces required.
  pieces.push_back(str.substr(start));
  if (pieces.size() != 6) {
    engine::Log::Info("解析格式不对");
    return DateTime{};
  }
  // A piece that is no number becomes 0 here, and it is left to IsValid to accept or refuse the
  // resulting date.
  DateTime date{Str2Int(pieces[0]), Str2Int(pieces[1]), Str2Int(pieces[2]),
                Str2Int(pieces[3]), Str2Int(pieces[4]), Str2Int(pieces[5])};
  if (!date.IsValid())
    throw std::out_of_range("String2DateTime: " + std::string(str) + " names no valid date-time");
  return date;
}

}  // namespace proQuillo
