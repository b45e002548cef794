#pragma once
// The one rule the rankings client applies to every answer: the text must parse as the
// answer record and carry code 0.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/json/json.h"

namespace Network {

// The answer record parsed from text, or nullopt when the text is not one ("数据无法解析").
template <class T>
std::optional<T> ParseAnswer(std::string_view text) {
  try {
    return engine::json::FromJson<T>(text);
  } catch (const std::exception&) {
    engine::Log::Error("数据无法解析");
    return std::nullopt;
  }
}

// The record when it parses and its code is 0. The tag + code is logged either way; a
// code other than 0 is an error line "Code:" + code.
template <class T>
std::optional<T> CheckAnswer(std::string_view text, std::string_view tag) {
  std::optional<T> answer = ParseAnswer<T>(text);
  if (!answer) return std::nullopt;
  engine::Log::Info(std::string(tag) + std::to_string(answer->code));
  if (answer->code != 0) {
    engine::Log::Error("Code:" + std::to_string(answer->code));
    return std::nullopt;
  }
  return answer;
}

}  // namespace Network
