#pragma once
// The screen the game draws on: the window's drawable size in pixels, or, with no window, a
// virtual screen (540 x 1124 unless a test says otherwise) so that cameras and layout work
// the same headless.
namespace engine {

class Screen {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 1124;

  static int Width() { return width_; }
  static int Height() { return height_; }
  // The window sets this on creation and resize; tests set it for a virtual screen.
  static void SetSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }

 private:
  static inline int width_ = kDefaultWidth;
  static inline int height_ = kDefaultHeight;
};

}  // namespace engine
