#pragma once

#include <string>
#include <vector>

#include "engine/ui/InputSystem.h"
#include "engine/ui/Screen.h"

namespace engine {

// Gameplay's view of this frame's input (the running engine's InputSystem). Positions are screen
// pixels, origin bottom left. Mouse button 0 is the primary button. The mouse is not reported as a
// touch: code that accepts both reads both.
class Input {
 public:
  static InputSystem& system();

  static Vec2 mousePosition();
  static bool getMouseButton(int button);
  static bool getMouseButtonDown(int button);
  static bool getMouseButtonUp(int button);
  static Vec2 mouseScrollDelta();

  static int touchCount();
  // The touch at this index of touches(); a default touch (and a log line) for a bad index.
  static Touch getTouch(int index);
  static const std::vector<Touch>& touches();

  static bool getKey(Key key);
  static bool getKeyDown(Key key);
  static bool getKeyUp(Key key);
  // Text typed during this frame (UTF-8, no control characters).
  static const std::string& inputString();
  // A game controller's left stick (each axis -1..1, +y up); zero at rest or without a controller.
  static Vec2 gamepadStick();
};

}  // namespace engine
