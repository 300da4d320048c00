#pragma once

namespace city {

// The screen size in pixels at the last stick layout, shared by every stick: a stick lays itself out
// again when the screen no longer matches it, and a rectangular stick measures its axes with it.
class valueScreen {
 public:
  static int width;
  static int height;
};

}  // namespace city
