#pragma once
// Game texts are UTF-8, but the game counts and cuts them in 16-bit units (a character
// outside the basic plane, such as most emoji, is two units). These helpers do that on UTF-8
// text. A byte that starts no valid UTF-8 sequence counts as one unit, as the replacement
// character it decodes to.
#include <cstddef>
#include <string>
#include <string_view>

namespace proQuillo {

// Number of 16-bit units of the text.
size_t Utf16Length(std::string_view utf8);

// The part of the text from unit start, count units long (cut at the end of the text). A
// character whose two units would be split by either bound is left out, so the result is
// always whole characters.
std::string Utf16Substring(std::string_view utf8, size_t start, size_t count = std::string_view::npos);

}  // namespace proQuillo
