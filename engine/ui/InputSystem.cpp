/*
 * Turns queued raw events into input state that stays fixed for a frame. The feeding calls build
 * an event and pass it to push(), which queues it. At frame start latch() clears the one-frame
 * flags, ages the touches and then applies the queue in order. Negative pointer ids drive the
 * mouse button arrays; the others drive touch slots, which live across frames and are copied to
 * touches_ for readers.
 */
#include "engine/ui/InputSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/text/Utf8.h"

namespace engine {

InputEvent InputSystem::pointerEvent(InputEvent::Type type, int id, Vec2 p) {
  InputEvent e;
  e.type = type;
  e.pointerId = id;
  e.position = p;
  return e;
}

void InputSystem::pointerDown(int id, Vec2 p) {
  push(pointerEvent(InputEvent::Type::PointerDown, id, p));
}

void InputSystem::pointerMove(int id, Vec2 p) {
  push(pointerEvent(InputEvent::Type::PointerMove, id, p));
}

void InputSystem::pointerUp(int id, Vec2 p) {
  push(pointerEvent(InputEvent::Type::PointerUp, id, p));
}

void InputSystem::pointerCancel(int id) {
  push(pointerEvent(InputEvent::Type::PointerCancel, id, lastPosition(id)));
}

void InputSystem::scroll(Vec2 delta, int id) {
  InputEvent e = pointerEvent(InputEvent::Type::Scroll, id, lastPosition(id));
  e.scrollDelta = delta;
  push(std::move(e));
}

void InputSystem::keyDown(Key k, KeyModifiers m, bool repeat) {
  InputEvent e;
  e.type = InputEvent::Type::KeyDown;
  e.key = k;
  e.modifiers = m;
  e.repeat = repeat;
  push(std::move(e));
}

void InputSystem::keyUp(Key k, KeyModifiers m) {
  InputEvent e;
  e.type = InputEvent::Type::KeyUp;
  e.key = k;
  e.modifiers = m;
  push(std::move(e));
}

void InputSystem::text(std::string_view utf8) {
  InputEvent e;
  e.type = InputEvent::Type::Text;
  e.text = std::string(utf8);
  push(std::move(e));
}

// Positions are recorded on queueing, not on latching, so a scroll queued right after a move to
// (5, 5) already carries (5, 5). Scroll and cancel are left out because scroll() and
// pointerCancel() take their position from this map.
void InputSystem::push(InputEvent e) {
  if (e.isPointer() && e.type != InputEvent::Type::Scroll && e.type != InputEvent::Type::PointerCancel)
    lastPosition_[e.pointerId] = e.position;
  queue_.push_back(std::move(e));
}

Vec2 InputSystem::lastPosition(int id) const {
  auto it = lastPosition_.find(id);
  return it == lastPosition_.end() ? Vec2(0.0f) : it->second;
}

void InputSystem::setScreenSize(int w, int h) {
  // One bad dimension rejects the pair, so both stored sizes stay above zero.
  if (w <= 0 || h <= 0) {
    Log::warning("input: ignored a screen size of " + std::to_string(w) + " x " + std::to_string(h) +
                 " pixels; keeping " + std::to_string(screenWidth_) + " x " + std::to_string(screenHeight_));
    return;
  }
  screenWidth_ = w;
  screenHeight_ = h;
}

// Maps -1, -2, -3 to 0, 1, 2. Any other id gives -1, which must be tested before it is used as an
// index.
int InputSystem::buttonIndex(int id) {
  return (id <= kMouseLeft && id >= kMouseMiddle) ? -id - 1 : -1;
}

std::size_t InputSystem::keyIndex(Key k) {
  return static_cast<std::size_t>(k);
}

void InputSystem::latch() {
  const std::uint64_t frame = Engine::exists() ? Engine::current().clock().frameCount : 0;
  // latchedFrame_ starts at 0, which can also be the current frame number, so latchedOnce_ is
  // needed to let the first latch through.
  if (latchedOnce_ && frame == latchedFrame_) return;
  latchedOnce_ = true;
  latchedFrame_ = frame;

  // Only one-frame state is cleared. Held buttons and keys, the mouse position and the stick carry
  // over until an event changes them.
  buttonDown_.fill(false);
  buttonUp_.fill(false);
  keyDown_.fill(false);
  keyUp_.fill(false);
  scrollDelta_ = Vec2(0.0f);
  inputString_.clear();
  frameEvents_.clear();

  // Touches that ended last frame leave the list; one that began and ended in the same frame ends now.
  std::erase_if(slots_, [](const TouchSlot& s) {
    return s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled;
  });
  // Must follow the removal above: a pending touch that becomes Ended here has to stay listed for
  // this frame, or readers would never see it end. The rest fall back to Stationary, so Began and
  // Moved always refer to the current frame.
  for (TouchSlot& s : slots_) {
    s.touch.deltaPosition = Vec2(0.0f);
    if (s.endPending) {
      s.touch.phase = s.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      s.endPending = false;
    } else {
      s.touch.phase = TouchPhase::Stationary;
    }
  }

  std::vector<InputEvent> events;
  events.swap(queue_);
  for (InputEvent& e : events) {
    // apply() may rewrite the event's text, so it runs before the event is stored.
    apply(e);
    frameEvents_.push_back(std::move(e));
  }
  touches_.clear();
  for (const TouchSlot& s : slots_) touches_.push_back(s.touch);
}

void InputSystem::apply(InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::PointerDown:
    case T::PointerUp:
    case T::PointerMove:
    case T::PointerCancel: {
      if (e.pointerId >= 0) {
        applyTouch(e);
        break;
      }
      const int button = buttonIndex(e.pointerId);
      if (button < 0) {
        Log::warning("input: ignored an event for unknown pointer " + std::to_string(e.pointerId));
        break;
      }
      const auto b = static_cast<std::size_t>(button);
      mousePosition_ = e.position;
      // Flags are set only when the held state changes, so a second press or a stray release does
      // nothing. A press and release in one frame set both buttonDown_ and buttonUp_ and leave
      // buttonHeld_ false.
      if (e.type == T::PointerDown && !buttonHeld_[b]) {
        buttonHeld_[b] = true;
        buttonDown_[b] = true;
      } else if ((e.type == T::PointerUp || e.type == T::PointerCancel) && buttonHeld_[b]) {
        buttonHeld_[b] = false;
        buttonUp_[b] = true;
      }
      break;
    }
    case T::Scroll:
      scrollDelta_ += e.scrollDelta;
      break;
    case T::KeyDown:
    case T::KeyUp: {
      const std::size_t k = keyIndex(e.key);
      if (e.key == Key::Unknown || k >= kKeyCount) break;
      if (e.type == T::KeyDown) {
        // A repeat marks the key held but does not count as a new press.
        if (!keyHeld_[k] && !e.repeat) keyDown_[k] = true;
        keyHeld_[k] = true;
      } else if (keyHeld_[k]) {
        keyHeld_[k] = false;
        keyUp_[k] = true;
      }
      break;
    }
    case T::Text: {
      std::size_t bad = 0;
      std::u32string cps = Utf8::decode(e.text, &bad);
      if (bad > 0)
        Log::warning("input: dropped " + std::to_string(bad) + " malformed UTF-8 byte(s) from typed text");
      // Control characters are not text: Enter, Backspace and Tab arrive as key events.
      std::erase_if(cps, [](char32_t c) { return c < 0x20 || c == 0x7F; });
      // Written back so that frameEvents_ carries the same cleaned text as inputString_.
      e.text = Utf8::encode(cps);
      inputString_ += e.text;
      break;
    }
    case T::Stick: {
      // A stick at rest reads exactly zero, so a worn controller's drift does not steer.
      Vec2 v = glm::clamp(e.stick, Vec2(-1.0f), Vec2(1.0f));
      // The length covers both axes: (0.1, 0.1) is about 0.14 long and becomes zero, while (0.15,
      // 0.15), about 0.21, passes unscaled.
      if (glm::length(v) < kStickDeadZone) v = Vec2(0.0f);
      gamepadStick_ = v;
      break;
    }
  }
}

void InputSystem::gamepadStick(Vec2 value) {
  InputEvent e;
  e.type = InputEvent::Type::Stick;
  e.stick = value;
  push(std::move(e));
}

void InputSystem::applyTouch(const InputEvent& e) {
  using T = InputEvent::Type;
  // Only a touch that is still down matches, so a finger that lifts and presses again within a
  // frame gets a second slot instead of reviving the ended one.
  auto it = std::find_if(slots_.begin(), slots_.end(), [&](const TouchSlot& s) {
    return s.touch.fingerId == e.pointerId && s.touch.phase != TouchPhase::Ended &&
           s.touch.phase != TouchPhase::Canceled && !s.endPending;
  });
  if (e.type == T::PointerDown) {
    if (it != slots_.end()) {
      Log::warning("input: touch " + std::to_string(e.pointerId) + " went down twice; treated as a move");
    } else {
      TouchSlot s;
      s.touch.fingerId = e.pointerId;
      s.touch.position = e.position;
      s.touch.phase = TouchPhase::Began;
      slots_.push_back(s);
      return;
    }
  }
  if (it == slots_.end()) {
    Log::warning("input: ignored an event for touch " + std::to_string(e.pointerId) + ", which is not down");
    return;
  }
  Touch& t = it->touch;
  if (e.type != T::PointerCancel) {
    // Several moves in one frame add up: x going from 10 to 14 to 20 gives 4 + 6 = 10.
    t.deltaPosition += e.position - t.position;
    t.position = e.position;
  }
  if (e.type == T::PointerDown || e.type == T::PointerMove) {
    // Began outlasts moves in the same frame, so readers still see the touch start.
    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    return;
  }
  const bool cancel = e.type == T::PointerCancel;
  if (t.phase == TouchPhase::Began) {
    it->endPending = true;
    it->canceled = cancel;
  } else {
    t.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
  }
}

bool InputSystem::getMouseButton(int b) const {
  if (b < 0 || b > 2) return false;
  const auto i = static_cast<std::size_t>(b);
  return buttonHeld_[i] || buttonDown_[i];
}
bool InputSystem::getMouseButtonDown(int b) const {
  return b >= 0 && b <= 2 && buttonDown_[static_cast<std::size_t>(b)];
}
bool InputSystem::getMouseButtonUp(int b) const {
  return b >= 0 && b <= 2 && buttonUp_[static_cast<std::size_t>(b)];
}

// The result points into touches_, which latch() rebuilds, so it must not be kept past the frame.
const Touch* InputSystem::findTouch(int fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

bool InputSystem::getKey(Key k) const {
  const std::size_t i = keyIndex(k);
  return i < kKeyCount && (keyHeld_[i] || keyDown_[i]);
}
bool InputSystem::getKeyDown(Key k) const {
  const std::size_t i = keyIndex(k);
  return i < kKeyCount && keyDown_[i];
}
bool InputSystem::getKeyUp(Key k) const {
  const std::size_t i = keyIndex(k);
  return i < kKeyCount && keyUp_[i];
}

}  // namespace engine
