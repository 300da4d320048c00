/*
 * Forwards reads to the InputSystem of the current engine, looked up on every call, so no state is
 * kept here. The values change when that system latches a frame.
 */
#include "engine/ui/Input.h"

#include "engine/core/Log.h"

namespace engine {

InputSystem& Input::system() {
  return Engine::current().system<InputSystem>();
}

Vec2 Input::mousePosition() {
  return system().mousePosition();
}
bool Input::getMouseButton(int b) {
  return system().getMouseButton(b);
}
bool Input::getMouseButtonDown(int b) {
  return system().getMouseButtonDown(b);
}
bool Input::getMouseButtonUp(int b) {
  return system().getMouseButtonUp(b);
}
Vec2 Input::mouseScrollDelta() {
  return system().scrollDelta();
}

int Input::touchCount() {
  return static_cast<int>(system().touches().size());
}

// With two touches, 0 and 1 are valid and 2 gives the default Touch. Its finger id 0 and phase
// Began look like a real new touch, so bound the index by touchCount().
Touch Input::getTouch(int index) {
  const auto& all = system().touches();
  if (index < 0 || index >= static_cast<int>(all.size())) {
    Log::warning("Input::getTouch: index " + std::to_string(index) + " is out of range (" +
                 std::to_string(all.size()) + " touches)");
    return Touch{};
  }
  return all[static_cast<std::size_t>(index)];
}

// Refers to the system's own list, which latch() rebuilds.
const std::vector<Touch>& Input::touches() {
  return system().touches();
}

bool Input::getKey(Key k) {
  return system().getKey(k);
}
bool Input::getKeyDown(Key k) {
  return system().getKeyDown(k);
}
bool Input::getKeyUp(Key k) {
  return system().getKeyUp(k);
}
Vec2 Input::gamepadStick() {
  return system().gamepadStick();
}

const std::string& Input::inputString() {
  return system().inputString();
}

}  // namespace engine
