/*
 * Forwards scripted pointer, scroll, key and text calls one for one to the running InputSystem and
 * keeps no state of its own.
 */
#include "engine/ui/SimulatedInput.h"

#include "engine/ui/Input.h"

namespace engine {

void SimulatedInput::press(float x, float y, int id) {
  Input::system().pointerDown(id, Vec2(x, y));
}
void SimulatedInput::drag(float x, float y, int id) {
  Input::system().pointerMove(id, Vec2(x, y));
}
void SimulatedInput::release(int id) {
  InputSystem& s = Input::system();
  // The last position is asked of the InputSystem, since no pointer position is remembered here.
  s.pointerUp(id, s.lastPosition(id));
}
void SimulatedInput::release(float x, float y, int id) {
  Input::system().pointerUp(id, Vec2(x, y));
}
void SimulatedInput::tap(float x, float y, int id) {
  press(x, y, id);
  release(x, y, id);
}
void SimulatedInput::scroll(float dy, float dx) {
  // The vertical amount comes first in the parameters but second in the vector, so scroll(3) sends
  // (0, 3).
  Input::system().scroll(Vec2(dx, dy));
}
void SimulatedInput::key(Key k, KeyModifiers m) {
  Input::system().keyDown(k, m);
  Input::system().keyUp(k, m);
}
void SimulatedInput::keyDown(Key k, KeyModifiers m) {
  Input::system().keyDown(k, m);
}
void SimulatedInput::keyUp(Key k) {
  Input::system().keyUp(k);
}
void SimulatedInput::type(std::string_view utf8) {
  Input::system().text(utf8);
}

}  // namespace engine
