#pragma once

#include <string>

#include "engine/math/Types.h"
#include "engine/ui/Key.h"

namespace engine {

// One raw event from the window layer (or a test). Pointer positions are screen pixels with the origin
// at the bottom left. Pointer ids: -1, -2, -3 are the left, right and middle mouse buttons; 0 and up are
// touches (finger ids).
struct InputEvent {
  // The pointer kinds come first (isPointer relies on it).
  enum class Type { PointerDown, PointerUp, PointerMove, PointerCancel, Scroll, KeyDown, KeyUp, Text, Stick };

  Type type = Type::PointerMove;
  int pointerId = -1;
  Vec2 position{0.0f};
  Vec2 scrollDelta{0.0f};  // wheel notches; +y is away from the user
  Key key = Key::Unknown;
  KeyModifiers modifiers;
  bool repeat = false;  // a key held down repeating
  std::string text;     // UTF-8, for Type::Text
  Vec2 stick{0.0f};     // Type::Stick: a game controller's left stick, each axis -1..1, +y up

  bool isPointer() const { return type <= Type::Scroll; }
};

}  // namespace engine
