#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/ui/PointerHandlers.h"

namespace arena {

// The player's floating stick, on the steering panel: a press on the panel places a base under the
// pointer and a knob on it, dragging moves the knob (held within the base's rim) and its offset
// becomes the heading, 0.6 long at full deflection. The release removes the stick and keeps the
// heading. The arrow keys and W, A, S, D steer the same way: while they are held (and no stick is
// dragged) the heading is a full deflection in their direction.
class SnakeMoveController : public engine::Component,
                            public engine::ui::IPointerDown,
                            public engine::ui::IDrag,
                            public engine::ui::IPointerUp {
 public:
  // The heading's length at full deflection.
  static constexpr float kFullDeflection = 0.6f;
  // The widget templates defineSnakeTemplates provides.
  static constexpr const char* kDefaultHandle = "SnakeStick_handle";
  static constexpr const char* kDefaultBackground = "SnakeStick_background";

  std::string handleTemplate = kDefaultHandle;
  std::string backgroundTemplate = kDefaultBackground;
  engine::Handle<engine::GameObject> panelForJoystick;
  engine::Handle<engine::GameObject> handleInstance;
  engine::Handle<engine::GameObject> backgroundInstance;
  engine::Vec2 inputDirection{0.0f};
  bool isDragging = false;
  float maxRadius = 0.0f;
  bool keyboard = true;

  engine::Vec2 GetInputDirection() const { return inputDirection; }

  // The steering panel of the running scene (the newest one that woke up), found without a search.
  static SnakeMoveController* current();

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  void onPointerDown(engine::ui::PointerEventData& e) override;
  void onDrag(engine::ui::PointerEventData& e) override;
  void onPointerUp(engine::ui::PointerEventData& e) override;

 private:
  void removeStick();
  // Puts the knob at a point of the base's local space (relative to the base's pivot).
  void placeKnob(engine::GameObject* knob, engine::Vec2 local);
  engine::GameObject* makeWidget(const std::string& templ, engine::Transform* parent, float fallbackSize);
  // The unit direction of the held keys on the screen plane; zero when none (or opposite ones) are held.
  static engine::Vec2 keyDirection();

  int pointerId_ = -100;
  bool keysSteer_ = false;
};

}  // namespace arena
