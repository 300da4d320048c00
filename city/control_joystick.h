#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/ui/PointerHandlers.h"

namespace city {

// The on-screen stick: a knob (`center`) dragged away from its base (`background`) gives a deflection
// (force) and a direction (GetAngle); the player's hole reads both every frame.
//
// The component sits on a widget that takes the pointer (a transparent full-screen picture, say): a
// press there begins a touch, drags move the knob, the release ends it. Only the first pointer
// pressed is followed until it lifts. Positions are screen pixels with the origin at the bottom left,
// read from the Transforms of the knob and the base (on an overlay canvas world space is pixels).
//
// The keyboard feeds the same stick: while the arrow keys or W, A, S, D are held and no pointer is,
// the knob sits at full deflection in that direction; it returns to the base when they are released.
class control_joystick : public engine::Component,
                         public engine::ui::IPointerDown,
                         public engine::ui::IDrag,
                         public engine::ui::IPointerUp {
 public:
  enum class Shape { circle = 0, rectangle = 1 };
  enum class MODE { Static = 0, MoveToTouch = 1 };
  // Screen regions in which a touch places the stick (MoveToTouch).
  enum class Positions {
    Top_Left = 0,
    Top = 1,
    Top_Right = 2,
    Left = 3,
    Full = 4,
    Right = 5,
    Bottom_Left = 6,
    Bottom = 7,
    Bottom_Right = 8,
    Custom = 9
  };

  static constexpr float kReferenceWidth = 1366.0f;
  static constexpr float kReferenceHeight = 768.0f;

  // ---- settings ----
  engine::Handle<engine::GameObject> center;      // the knob
  engine::Handle<engine::GameObject> background;  // the base
  float radiusCircumference = 10.0f;              // reference pixels
  Shape joystickShape = Shape::circle;
  MODE mode = MODE::Static;
  Positions MovementPosition = Positions::Top_Left;
  engine::Vec2 size{10.0f, 10.0f};  // rectangle, in units of 50 reference pixels
  engine::Vec2 pOffset{0.25f, 0.25f};
  engine::Vec2 pSize{0.5f, 0.5f};
  bool keyboard = true;  // the arrow keys and W, A, S, D steer too

  // ---- state ----
  float r = 0.0f;     // effective radius in pixels
  float rAux = 0.0f;  // the radiusCircumference r was computed from
  float X = 0.0f;     // knob position
  float Y = 0.0f;
  engine::Vec2 pC{0.0f};  // where the current touch began; outside every region between touches
  engine::Vec2 cPosiOffset{0.0f};
  engine::Vec2 cPosiSize{0.0f};
  float Px = 1.0f;
  float Py = 1.0f;

  // Knob-to-base distance over r: 0 centred, 1 on the rim of a circle. The flag changes nothing.
  float force(bool absolute = true) const;
  // The direction of the knob from the base, counter-clockwise from screen right, in degrees or
  // radians; 0 exactly when centred. With `positive`, a knob at or below the base's height gets a full
  // turn added. Rounded to `decimals` decimals the way a label would show it.
  float GetAngle(bool degrees, bool positive, int decimals) const;
  // "horizontal" or "vertical" (any case): the knob's offset along that axis over the stick's reach;
  // values within 0.015 of zero read 0, and any other name reads 0.
  float GetAxisJoystick(const std::string& axis) const;
  // Puts the knob on the base.
  void Center();
  void save(const control_joystick& other);
  // Lays the stick out for the current screen.
  void ChangeScreen();
  // Whether a screen point lies in the MovementPosition region.
  bool inMovementRegion(engine::Vec2 p) const;

  void awake() override;
  void start() override;
  void update() override;
  void onDisable() override;
  void onPointerDown(engine::ui::PointerEventData& e) override;
  void onDrag(engine::ui::PointerEventData& e) override;
  void onPointerUp(engine::ui::PointerEventData& e) override;

 private:
  static constexpr int kNoPointer = -100;

  void checkRadius();
  void customRegion();
  void touchStep();
  void keyboardStep();
  void moveKnob(engine::Vec2 pointer);
  void placeKnob(engine::Vec2 p);
  void showBase(bool shown);
  void releasePointer();
  engine::Vec2 outsidePoint() const;
  // Half the rectangle's size in pixels along each axis, for the screen width and height given.
  engine::Vec2 rectangleHalfSize(float width, float height) const;
  static engine::Vec2 planePosition(engine::GameObject* obj);

  int pointerId_ = kNoPointer;  // the pointer being followed
  engine::Vec2 pointer_{0.0f};  // its newest position
  bool keysDeflected_ = false;  // the keyboard holds the knob away from the base
  int laidOutWidth_ = 0;        // the screen this stick was laid out for
  int laidOutHeight_ = 0;
};

// Builds a stick under a canvas: a full-screen transparent touch area carrying the component, with
// the base and the knob as round pictures. The city's settings: a circle of radius 90 that appears
// wherever a touch lands (MoveToTouch, Full). Put the canvas below every menu, so buttons keep their
// presses. Returns the component.
control_joystick* buildJoystick(engine::Transform* canvas);

}  // namespace city
