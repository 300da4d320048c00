#pragma once

#include "engine/math/Types.h"

namespace engine {

// The window's drawable size in pixels, kept by the running engine's InputSystem (1366 x 768 until
// the window layer sets it).
class Screen {
 public:
  static int width();
  static int height();
  static Vec2 size();
  static void setSize(int width, int height);
};

}  // namespace engine
