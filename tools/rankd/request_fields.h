#pragma once
// Reading a request body: a JSON object whose members must have the right types, ranges and
// lengths. The first member that is wrong throws BadRequest with the answer code and a
// message naming it.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rankd {

// Answer codes of the server, beside 0 for success.
enum Code : int {
  kOk = 0,
  kBadBody = 1,       // not a JSON object (or not UTF-8)
  kBadType = 2,       // a member missing or of the wrong type
  kBadValue = 3,      // a member out of range, too long, or with control characters
  kNoUser = 4,        // no such player
  kBadSign = 5,       // the payout's signature does not match
  kAboveBalance = 6,  // more than the player's bonus balance
  kReplayed = 7,      // this payout request was accepted before
  kNothingPending = 8,
  kNoPayouts = 9,     // the server has no signing phrase
  kServerError = 10,
  kUnknownPath = 11,
  kAboveLimit = 12,   // more than the largest single payout
};

class BadRequest : public std::runtime_error {
 public:
  BadRequest(int code, const std::string& msg) : std::runtime_error(msg), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

// Length in 16-bit units of well-formed UTF-8 (the length the game's texts have), or
// nullopt when the bytes are not well-formed UTF-8 or hold control characters.
std::optional<size_t> TextUnits(std::string_view text);

class RequestFields {
 public:
  // Parses the body; throws kBadBody when it is not a JSON object.
  explicit RequestFields(const std::string& body);
  explicit RequestFields(nlohmann::json object) : json_(std::move(object)) {}

  int64_t Int(const char* name, int64_t min, int64_t max) const;
  bool Bool(const char* name) const;
  // A text of minUnits..maxUnits 16-bit units without control characters.
  std::string Text(const char* name, size_t minUnits, size_t maxUnits) const;
  // Like Text, but null or missing gives nullopt.
  std::optional<std::string> OptionalText(const char* name, size_t maxUnits) const;

 private:
  const nlohmann::json& Member(const char* name) const;
  nlohmann::json json_;
};

}  // namespace rankd
