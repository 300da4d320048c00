#pragma once

#include "engine/math/Types.h"

namespace city {

// The keyboard's and the game controller's share of the on-screen stick: the arrow keys and W, A, S, D
// give a direction in the screen plane (+x right, +y up), so a keyboard player steers exactly as a
// full drag would; a controller's left stick deflects the knob as far as it is itself deflected.
class StickKeyboard {
 public:
  // The unit direction of the held keys, else the controller's stick; zero when neither steers (no key
  // held or opposite keys cancelling out, stick at rest) or while a text field has the keyboard
  // (typing a nickname must not steer).
  static engine::Vec2 direction();
  // The controller's left stick alone, at most unit length; zero at rest. Both modes steer by it.
  static engine::Vec2 gamepad();
};

}  // namespace city
