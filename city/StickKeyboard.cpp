/*
 * Turns held keys into a unit direction and falls back to the controller stick when the keys give
 * none.
 */
#include "city/StickKeyboard.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"

namespace city {

using engine::Input;
using engine::Key;

engine::Vec2 StickKeyboard::direction() {
  if (!engine::Engine::exists()) return engine::Vec2(0.0f);
  if (const engine::ui::EventSystem* es = engine::ui::EventSystem::find(); es && es->focusedField())
    return engine::Vec2(0.0f);
  auto held = [](Key a, Key b) { return Input::getKey(a) || Input::getKey(b) ? 1.0f : 0.0f; };
  const engine::Vec2 d(held(Key::Right, Key::D) - held(Key::Left, Key::A),
                       held(Key::Up, Key::W) - held(Key::Down, Key::S));
  // Right and Up together give (1, 1), scaled to about (0.71, 0.71), so a diagonal is no stronger
  // than a straight push.
  if (d.x != 0.0f || d.y != 0.0f) return engine::MathUtil::normalized(d);
  return StickKeyboard::gamepad();
}

engine::Vec2 StickKeyboard::gamepad() {
  if (!engine::Engine::exists()) return engine::Vec2(0.0f);
  const engine::Vec2 v = Input::gamepadStick();
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  // Dividing only above length 1 keeps partial deflections and never divides by zero.
  return len > 1.0f ? v / len : v;
}

}  // namespace city
