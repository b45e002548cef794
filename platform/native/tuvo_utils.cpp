/*
 * Copies C strings into malloc'ed memory.
 */
#include "platform/native/tuvo_utils.h"

#include <cstdlib>
#include <cstring>

namespace tuvogame {

char* TuvoUtils::CreateString(const char* text) {
  if (!text) text = "";
  size_t n = std::strlen(text);
  // The extra byte holds the terminator: "abc" takes 4 bytes.
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy) std::memcpy(copy, text, n + 1);
  return copy;
}

}  // namespace tuvogame
