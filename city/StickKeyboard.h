#pragma once

#include "engine/math/Types.h"

namespace city {

// The keyboard's share of the on-screen stick: the arrow keys and W, A, S, D give a direction in the
// screen plane (+x right, +y up), so a keyboard player steers exactly as a full drag would.
class StickKeyboard {
 public:
  // The unit direction of the held keys; zero when none is held, when opposite keys cancel out, or
  // while a text field has the keyboard (typing a nickname must not steer).
  static engine::Vec2 direction();
};

}  // namespace city
