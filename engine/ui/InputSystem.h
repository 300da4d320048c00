#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/InputEvent.h"
#include "engine/ui/Key.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen, as seen in the current frame.
struct Touch {
  int fingerId = 0;
  Vec2 position{0.0f};       // pixels, origin bottom left
  Vec2 deltaPosition{0.0f};  // movement during this frame
  TouchPhase phase = TouchPhase::Began;
};

// The raw input of one engine: the window layer (or SimulatedInput in tests) queues events at any time;
// at the start of each frame they are applied in order, so every reader in that frame sees the same
// "went down this frame" answers. Gameplay reads it through Input; the UI routes the same frame's
// pointer, key and text events (EventSystem).
class InputSystem : public EngineSystem {
 public:
  static constexpr int kMouseLeft = -1;
  static constexpr int kMouseRight = -2;
  static constexpr int kMouseMiddle = -3;

  // ---- feeding: each call queues one event for the next frame ----
  void pointerDown(int pointerId, Vec2 position);
  void pointerMove(int pointerId, Vec2 position);
  void pointerUp(int pointerId, Vec2 position);
  // The platform took the pointer away (focus loss): ends it without a click.
  void pointerCancel(int pointerId);
  void scroll(Vec2 delta, int pointerId = kMouseLeft);
  void keyDown(Key key, KeyModifiers modifiers = {}, bool repeat = false);
  void keyUp(Key key, KeyModifiers modifiers = {});
  // Typed text in UTF-8 (one character or a committed IME string).
  void text(std::string_view utf8);
  // A game controller's left stick moved to value (each axis -1..1, +y up).
  void gamepadStick(Vec2 value);
  void push(InputEvent event);
  // The newest position queued or applied for a pointer; (0, 0) for one never seen.
  Vec2 lastPosition(int pointerId) const;

  // The screen (window drawable) size in pixels; takes effect at once. Defaults to 1366 x 768.
  void setScreenSize(int width, int height);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  // ---- the frame ----
  void onFrameStart() override { latch(); }
  // Applies the queued events once per engine frame; later calls in the same frame do nothing.
  void latch();
  // This frame's events in arrival order, with text already cleaned.
  const std::vector<InputEvent>& frameEvents() const { return frameEvents_; }

  // ---- state after this frame's events ----
  Vec2 mousePosition() const { return mousePosition_; }
  // Held at the end of the frame's events, or pressed during this frame (a click shorter than a frame
  // still reads as held for that one frame).
  bool getMouseButton(int button) const;
  bool getMouseButtonDown(int button) const;
  bool getMouseButtonUp(int button) const;
  Vec2 scrollDelta() const { return scrollDelta_; }
  const std::vector<Touch>& touches() const { return touches_; }
  const Touch* findTouch(int fingerId) const;
  bool getKey(Key k) const;  // held, or pressed this frame
  bool getKeyDown(Key k) const;
  bool getKeyUp(Key k) const;
  const std::string& inputString() const { return inputString_; }
  // The game controller's left stick as it stands: zero inside the dead zone or without a controller.
  Vec2 gamepadStick() const { return gamepadStick_; }
  static constexpr float kStickDeadZone = 0.2f;

 private:
  struct TouchSlot {
    Touch touch;
    bool endPending = false;  // ended in the frame it began: reported as Began now, Ended next frame
    bool canceled = false;
  };
  static int buttonIndex(int pointerId);
  // A pointer event of the given kind, for one pointer at one position.
  static InputEvent pointerEvent(InputEvent::Type type, int pointerId, Vec2 position);
  static std::size_t keyIndex(Key k);
  void apply(InputEvent& e);
  void applyTouch(const InputEvent& e);

  std::vector<InputEvent> queue_;
  std::vector<InputEvent> frameEvents_;
  std::uint64_t latchedFrame_ = 0;
  bool latchedOnce_ = false;
  std::unordered_map<int, Vec2> lastPosition_;
  int screenWidth_ = 1366;
  int screenHeight_ = 768;

  Vec2 mousePosition_{0.0f};
  std::array<bool, 3> buttonHeld_{};
  std::array<bool, 3> buttonDown_{};
  std::array<bool, 3> buttonUp_{};
  Vec2 scrollDelta_{0.0f};
  std::vector<TouchSlot> slots_;
  std::vector<Touch> touches_;
  std::array<bool, kKeyCount> keyHeld_{};
  std::array<bool, kKeyCount> keyDown_{};
  std::array<bool, kKeyCount> keyUp_{};
  std::string inputString_;
  Vec2 gamepadStick_{0.0f};
};

}  // namespace engine
