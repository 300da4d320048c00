#pragma once

namespace engine {

// The size of the drawing surface in pixels, shared by the whole process. The window layer sets it when
// the window opens or is resized; headless runs keep the 1366 x 768 reference size the game's layouts
// were authored for. Cameras derive their aspect ratio and pixel rectangles from it.
class Screen {
 public:
  static constexpr int referenceWidth = 1366;
  static constexpr int referenceHeight = 768;

  static int width();
  static int height();
  static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
  // A size below one pixel on either axis is refused with a log line and the previous size stays.
  static bool setSize(int width, int height);
  // Back to the reference size (tests, headless runs).
  static void reset();
};

}  // namespace engine
