#pragma once
// Rect: the screen's safe-area insets, in the library's order left, top, right, bottom.
namespace tuvogame {

struct Rect {
  Rect() = default;
  Rect(float left, float top, float right, float bottom) : left(left), top(top), right(right), bottom(bottom) {}
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
};

}  // namespace tuvogame
