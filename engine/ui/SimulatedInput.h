#pragma once

#include <string_view>

#include "engine/ui/InputSystem.h"

namespace engine {

// Scripted input for tests and autoplay: each call queues events on the running engine's InputSystem,
// exactly as the window layer would; they take effect at the next frame. Pointer -1 is the mouse.
class SimulatedInput {
 public:
  static void press(float x, float y, int pointerId = InputSystem::kMouseLeft);
  // Moves the pointer (pressed or hovering) to (x, y).
  static void drag(float x, float y, int pointerId = InputSystem::kMouseLeft);
  // Lifts the pointer where it last was, or at (x, y).
  static void release(int pointerId = InputSystem::kMouseLeft);
  static void release(float x, float y, int pointerId = InputSystem::kMouseLeft);
  // press then release at the same point, in one frame.
  static void tap(float x, float y, int pointerId = InputSystem::kMouseLeft);
  static void scroll(float dy, float dx = 0.0f);
  // A key press and release in one frame; or one half of it.
  static void key(Key key, KeyModifiers modifiers = {});
  static void keyDown(Key key, KeyModifiers modifiers = {});
  static void keyUp(Key key);
  static void type(std::string_view utf8);
};

}  // namespace engine
