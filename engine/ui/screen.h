#pragma once
// The size of the screen the UI is laid out for, in pixels. The window sets it when its
// drawable size changes; headless runs keep the default portrait phone size.
namespace engine {

class Screen {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 1124;
  static int Width() { return width_; }
  static int Height() { return height_; }
  // Sizes below one pixel are taken as one.
  static void SetSize(int width, int height);

 private:
  static inline int width_ = kDefaultWidth, height_ = kDefaultHeight;
};

}  // namespace engine
