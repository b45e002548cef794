#pragma once
// Whether a label's text fits its box as the renderer lays it out: at the pixel size it covers
// on the screen, broken into lines by the engine's line breaker, with no word broken in the
// middle. Used by the tests that measure every screen in every language.
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace quillo::test {

// True when the text has Chinese characters or full-width punctuation.
bool HasChinese(const std::string& text);

// Why the label does not fit ("needs 412 px of width, has 380; ..."); empty when it fits.
std::string Misfit(const engine::Text& t, const engine::Canvas& canvas);

}  // namespace quillo::test
