#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Keys the game and the text fields read. The window layer maps its key codes onto these; a phone's
// back button arrives as Escape, which is the game's back key.
enum class Key : std::uint16_t {
  Unknown,
  Escape,
  Return,
  KeypadEnter,
  Backspace,
  Delete,
  Tab,
  Space,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  // A game controller's south face button (the one under the thumb): presses the focused or default
  // button of the screen. Its east button arrives as Escape, the back key.
  GamepadSouth,
  Count  // not a key: the number of keys
};

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// Modifier keys held when a key event happened, as the window layer saw them. Text fields need them per
// event (shift+arrow extends a selection) rather than the held state at the end of the frame.
struct KeyModifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;
};

}  // namespace engine
