#pragma once
// Small edits of texts read from files and logs: trimming white space and replacing every
// occurrence of a part.
#include <string>
#include <string_view>

namespace engine {

// The text without the white space at either end.
std::string Trim(std::string_view text);

// The text with every occurrence of from replaced by to, left to right, never re-reading what
// was put in; an empty from changes nothing.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

}  // namespace engine
