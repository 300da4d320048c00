/*
 * Reads and sets the screen size through Input::system() on each call, keeping no copy; size()
 * gives the pixel counts as floats.
 */
#include "engine/ui/Screen.h"

#include "engine/ui/Input.h"

namespace engine {

int Screen::width() {
  return Input::system().screenWidth();
}
int Screen::height() {
  return Input::system().screenHeight();
}
Vec2 Screen::size() {
  const InputSystem& s = Input::system();
  return Vec2(static_cast<float>(s.screenWidth()), static_cast<float>(s.screenHeight()));
}
void Screen::setSize(int w, int h) {
  Input::system().setScreenSize(w, h);
}

}  // namespace engine
