#pragma once
// Whether labels read against what they are drawn on: a walk of a UI tree in drawing order
// that lays each label over the images drawn before it, on each of a set of backdrops (the
// level skies, or a screen's clear colour), and measures the contrast at the centre and the
// corners of its letters (a label hanging off its pill is partly on the backdrop). Used by the
// tests that hold every panel and screen to 4.5:1.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace quillo::test {

// Contrast of two opaque colours as style guides count it (1 to 21).
float Contrast(engine::Color a, engine::Color b);

struct TextCheck {
  std::vector<engine::Color> backdrops;
  std::vector<std::pair<engine::UiRect, const engine::Image*>> drawn{};
  std::vector<std::string> faults{};  // where "text" 2.31:1, each label under 4.5:1 once

  // Walks the active part of the tree below t; where names the labels in the faults.
  void Walk(const engine::Transform& t, const std::string& where);

 private:
  void Check(const engine::Text& text, const engine::UiRect& r, const std::string& where);
};

}  // namespace quillo::test
