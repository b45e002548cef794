#pragma once
// Helpers every native binding shares: the library's name, the string-copy function handed to
// the preferences store, address arithmetic for records read from library memory, and reading
// a text the library writes into a caller buffer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sdk/tuvogame/tuvogame.h"

namespace tuvogame {

class TuvoUtils {
 public:
  static constexpr const char* TUVOGAME_LIB = "tuvogame";

  // Returns a malloc'ed copy of text (CreateString); the library returns strings made with
  // it, and the binding frees them.
  static char* CreateString(const char* text);
  static inline const TuvoCreateStringFunc createStringDelegate = &CreateString;

  // pbase + offset, with the address width of the platform.
  static const void* IntPtrOffset(const void* pbase, std::ptrdiff_t offset) {
    return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(pbase) + static_cast<std::uintptr_t>(offset));
  }

  // A text the library writes into a buffer of Capacity bytes: call(buffer, Capacity).
  template <int Capacity, typename Call>
  static std::string ReadBuffer(Call&& call) {
    char buffer[Capacity] = {};
    call(buffer, Capacity);
    buffer[Capacity - 1] = '\0';
    return std::string(buffer);
  }

  // A library string (may be null) as a game string.
  static std::string FromNative(const char* text) { return text ? std::string(text) : std::string(); }
  // "file:///" before a non-empty path; the empty path unchanged.
  static std::string FileUrl(const std::string& path) { return path.empty() ? path : "file:///" + path; }
};

}  // namespace tuvogame
