#pragma once

#include "engine/math/Types.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// What a pointer handler is told. Positions are screen pixels, origin bottom left. The object pointers
// are valid during the call only.
struct PointerEventData {
  int pointerId = -1;  // -1 the mouse, 0 and up touches
  Vec2 position{0.0f};
  Vec2 delta{0.0f};  // since the previous event of this pointer
  Vec2 pressPosition{0.0f};
  Vec2 scrollDelta{0.0f};
  bool dragging = false;
  bool eligibleForClick = false;
  GameObject* hit = nullptr;           // the topmost graphic's object under the pointer, if any
  GameObject* pointerPress = nullptr;  // the object that took the press
  GameObject* pointerDrag = nullptr;   // the object that takes the drag
};

// Components implement these to take pointer events. A press goes to the nearest object, from the hit
// graphic up through its parents, that has an enabled component implementing the interface; all such
// components on that object are called.
class IPointerDown {
 public:
  virtual ~IPointerDown() = default;
  virtual void onPointerDown(PointerEventData& e) = 0;
};
class IPointerUp {
 public:
  virtual ~IPointerUp() = default;
  virtual void onPointerUp(PointerEventData& e) = 0;
};
// Down and up on the same object, with no drag in between.
class IPointerClick {
 public:
  virtual ~IPointerClick() = default;
  virtual void onPointerClick(PointerEventData& e) = 0;
};
// Enter and exit are sent to every object on the path from the hit graphic to the root as the path
// changes; a touch enters on press and exits on release.
class IPointerEnter {
 public:
  virtual ~IPointerEnter() = default;
  virtual void onPointerEnter(PointerEventData& e) = 0;
};
class IPointerExit {
 public:
  virtual ~IPointerExit() = default;
  virtual void onPointerExit(PointerEventData& e) = 0;
};
// A drag begins once a pressed pointer has moved past the drag threshold.
class IBeginDrag {
 public:
  virtual ~IBeginDrag() = default;
  virtual void onBeginDrag(PointerEventData& e) = 0;
};
class IDrag {
 public:
  virtual ~IDrag() = default;
  virtual void onDrag(PointerEventData& e) = 0;
};
class IEndDrag {
 public:
  virtual ~IEndDrag() = default;
  virtual void onEndDrag(PointerEventData& e) = 0;
};
class IScroll {
 public:
  virtual ~IScroll() = default;
  virtual void onScroll(PointerEventData& e) = 0;
};

}  // namespace engine::ui
