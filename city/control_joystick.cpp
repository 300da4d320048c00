/*
 * Runs an on-screen stick. Pointer events only record where a touch began (pC) and where it is now
 * (pointer_); update() turns these, or the keys and controller, into a knob position. That
 * position is the stick's output: the reading methods measure the knob's offset from the
 * background object. They depend on the radius r, which ChangeScreen() sets at start and again
 * when the screen or the configured radius changes.
 */
#include "city/control_joystick.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "city/StickKeyboard.h"
#include "city/valueScreen.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiFactory.h"

namespace city {

using engine::Vec2;
using engine::Vec3;
namespace MathUtil = engine::MathUtil;

namespace {

constexpr float kAxisDeadZone = 0.015f;

}  // namespace

// ---- readings ----

Vec2 control_joystick::planePosition(engine::GameObject* obj) {
  // A missing object reads as the origin, so callers need no null check of their own.
  if (!obj) return Vec2(0.0f);
  // A widget's Transform follows its layout only once the layout has been applied.
  if (auto* rt = obj->getComponent<engine::ui::RectTransform>()) rt->updateLayout();
  const Vec3 p = obj->transform()->position();
  return Vec2(p.x, p.y);
}

float control_joystick::force(bool) const {
  if (r <= 0.0f) return 0.0f;
  // The knob's distance as a share of the radius: 45 pixels out with r = 90 gives 0.5.
  return MathUtil::distance(planePosition(center.get()), planePosition(background.get())) / r;
}

float control_joystick::GetAngle(bool degrees, bool positive, int decimals) const {
  const Vec2 d = planePosition(center.get()) - planePosition(background.get());
  // A centred knob has no direction, so it answers 0 without going through the conversions below.
  if (d.x == 0.0f && d.y == 0.0f) return 0.0f;
  float a = std::atan2(d.y, d.x);
  if (degrees) a *= MathUtil::rad2Deg;
  if (positive && d.y <= 0.0f) a += degrees ? 360.0f : 2.0f * MathUtil::pi;
  return MathUtil::roundToDecimals(a, decimals);
}

float control_joystick::GetAxisJoystick(const std::string& axis) const {
  std::string name = axis;
  // The cast to unsigned char matters: tolower is undefined for negative char values.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  int index;
  if (name == "horizontal")
    index = 0;
  else if (name == "vertical")
    index = 1;
  else
    return 0.0f;
  float reach;
  if (joystickShape == Shape::circle) {
    if (r <= 0.0f) return 0.0f;
    reach = r;
  } else {
    reach = rectangleHalfSize(static_cast<float>(valueScreen::width),
                              static_cast<float>(valueScreen::height))[index];
    if (reach <= 0.0f) return 0.0f;
  }
  const Vec2 d = planePosition(center.get()) - planePosition(background.get());
  const float v = d[index] / reach;
  // Values inside the dead zone become 0 and the rest pass unscaled: with r = 90, an offset of 1
  // pixel (0.011) reads 0, while 2 pixels (0.022) reads 0.022.
  return (v > -kAxisDeadZone && v < kAxisDeadZone) ? 0.0f : v;
}

Vec2 control_joystick::rectangleHalfSize(float width, float height) const {
  // The smaller ratio keeps the rectangle's proportions on any screen shape. At the reference size
  // s is 1, and a size of (2, 1) gives half extents of 50 by 25 pixels.
  const float s = std::min(width / kReferenceWidth, height / kReferenceHeight);
  return Vec2(size.x * 50.0f * s * 0.5f, size.y * 50.0f * s * 0.5f);
}

bool control_joystick::inMovementRegion(Vec2 p) const {
  const int w = engine::Screen::width(), h = engine::Screen::height();
  const float W = static_cast<float>(w), H = static_cast<float>(h);
  // Integer halves with strict comparisons leave the middle line in neither half: at a width of
  // 801 the split is at 400, and x = 400 is neither left nor right.
  const float halfW = static_cast<float>(w / 2), halfH = static_cast<float>(h / 2);
  const bool top = p.y > halfH && p.y <= H;
  const bool bottom = p.y >= 0.0f && p.y < halfH;
  const bool left = p.x >= 0.0f && p.x < halfW;
  const bool right = p.x > halfW && p.x <= W;
  switch (MovementPosition) {
    case Positions::Top_Left:
      return top && left;
    case Positions::Top:
      return top;
    case Positions::Top_Right:
      return top && right;
    case Positions::Left:
      return left;
    case Positions::Full:
      return p.x >= 0.0f && p.x <= W && p.y >= 0.0f && p.y <= H;
    case Positions::Right:
      return right;
    case Positions::Bottom_Left:
      return bottom && left;
    case Positions::Bottom:
      return bottom;
    case Positions::Bottom_Right:
      return bottom && right;
    case Positions::Custom:
      // This rectangle is in pixels and is only as current as the last customRegion() call.
      return p.x >= cPosiOffset.x && p.x <= cPosiOffset.x + cPosiSize.x && p.y >= cPosiOffset.y &&
             p.y <= cPosiOffset.y + cPosiSize.y;
  }
  return false;
}

// ---- layout ----

void control_joystick::checkRadius() {
  // Runs before ChangeScreen(), which derives r from this value.
  if (radiusCircumference <= 0.0f) {
    radiusCircumference = 1.0f;
    engine::Log::error("the radius must be greater than 0...");
  }
}

void control_joystick::customRegion() {
  const float W = static_cast<float>(engine::Screen::width()),
              H = static_cast<float>(engine::Screen::height());
  // The configured offset and size are fractions of the screen: 0.5 on a width of 1000 becomes 500
  // pixels.
  cPosiOffset = Vec2(pOffset.x * W, pOffset.y * H);
  cPosiSize = Vec2(pSize.x * W, pSize.y * H);
}

void control_joystick::ChangeScreen() {
  const int w = engine::Screen::width(), h = engine::Screen::height();
  Px = static_cast<float>(w) / kReferenceWidth;
  Py = static_cast<float>(h) / kReferenceHeight;
  r = radiusCircumference * std::min(Px, Py);
  // Keeps the unscaled radius, so update() notices when someone changes it.
  rAux = radiusCircumference;
  if (mode == MODE::MoveToTouch && MovementPosition == Positions::Custom) customRegion();
  valueScreen::width = w;
  valueScreen::height = h;
  laidOutWidth_ = w;
  laidOutHeight_ = h;
}

Vec2 control_joystick::outsidePoint() const {
  // On a 1000 by 500 screen this is (2000, 1000), beyond even the Full region, so touchStep()
  // takes it as no touch.
  return Vec2(2.0f * static_cast<float>(engine::Screen::width()),
              2.0f * static_cast<float>(engine::Screen::height()));
}

// ---- lifecycle ----

void control_joystick::awake() {
  pC = outsidePoint();
}

void control_joystick::start() {
  checkRadius();
  ChangeScreen();
}

void control_joystick::update() {
  const int w = engine::Screen::width(), h = engine::Screen::height();
  // The class-wide size answers for every stick; this stick's own layout catches a second stick.
  if (w != valueScreen::width || h != valueScreen::height || w != laidOutWidth_ || h != laidOutHeight_ ||
      rAux != radiusCircumference) {
    checkRadius();
    ChangeScreen();
  }
  // Moves shorter than the drag threshold send no drag event; the router still tracks the position.
  if (pointerId_ != kNoPointer)
    if (const engine::ui::EventSystem* es = engine::ui::EventSystem::find())
      if (const engine::ui::PointerEventData* p = es->pointer(pointerId_)) pointer_ = p->position;
  // Must come before keyboardStep(): with no touch it centres the knob, which would wipe out a
  // deflection the keys had just set.
  if (mode == MODE::MoveToTouch) touchStep();
  if (MovementPosition == Positions::Custom) customRegion();
  keyboardStep();
}

void control_joystick::onDisable() {
  // A stick switched off mid-touch never hears the release.
  releasePointer();
}

// ---- pointer ----

void control_joystick::onPointerDown(engine::ui::PointerEventData& e) {
  // The first pointer owns the stick until its release; further fingers are ignored.
  if (pointerId_ != kNoPointer) return;
  pointerId_ = e.pointerId;
  pointer_ = e.position;
  pC = e.position;
}

void control_joystick::onDrag(engine::ui::PointerEventData& e) {
  if (e.pointerId == pointerId_) pointer_ = e.position;
}

void control_joystick::onPointerUp(engine::ui::PointerEventData& e) {
  if (e.pointerId == pointerId_) releasePointer();
}

void control_joystick::releasePointer() {
  pointerId_ = kNoPointer;
  if (mode != MODE::MoveToTouch) return;
  Center();
  showBase(false);
  pC = outsidePoint();
}

void control_joystick::touchStep() {
  // Tests where the touch began, not where it is now, so a drag that leaves the region keeps
  // steering.
  if (inMovementRegion(pC)) {
    if (engine::GameObject* base = background.get()) {
      // The base moves first because moveKnob() measures its limits from the base's position.
      base->transform()->setPosition(Vec3(pC.x, pC.y, 0.0f));
      showBase(true);
    }
    // Without a held pointer the knob is pulled toward the screen origin.
    moveKnob(pointerId_ != kNoPointer ? pointer_ : Vec2(0.0f));
  } else {
    Center();
    showBase(false);
  }
}

void control_joystick::keyboardStep() {
  if (!keyboard) return;
  const bool pointerSteers = mode == MODE::MoveToTouch && pointerId_ != kNoPointer;
  const Vec2 dir = pointerSteers ? Vec2(0.0f) : StickKeyboard::direction();
  if (dir.x == 0.0f && dir.y == 0.0f) {
    // Centres once when the keys let go, but not when a touch took over, since touchStep() has
    // already placed the knob for this frame.
    if (keysDeflected_ && !pointerSteers) Center();
    keysDeflected_ = false;
    return;
  }
  // The knob goes where a drag far out in that direction would leave it.
  Vec2 reach;
  if (joystickShape == Shape::circle) {
    // A controller stick pushed halfway has length 0.5 and puts the knob at half the radius.
    reach = dir * r;
  } else {
    const Vec2 half = rectangleHalfSize(static_cast<float>(engine::Screen::width()),
                                        static_cast<float>(engine::Screen::height()));
    const float inf = std::numeric_limits<float>::infinity();
    // Finds the side of the rectangle met first; infinity rules out an axis with no movement. With
    // half extents of 50 by 25 and dir (0.71, 0.71), t is about 35 and the knob lands at (25, 25)
    // from the base.
    const float t = std::min(dir.x != 0.0f ? half.x / std::abs(dir.x) : inf,
                             dir.y != 0.0f ? half.y / std::abs(dir.y) : inf);
    reach = dir * t;
  }
  placeKnob(planePosition(background.get()) + reach);
  keysDeflected_ = true;
}

void control_joystick::moveKnob(Vec2 pointer) {
  const Vec2 base = planePosition(background.get());
  if (joystickShape == Shape::circle) {
    const float d = MathUtil::distance(base, pointer);
    // With r = 90, a pointer 180 pixels to the right leaves the knob 90 to the right. The division
    // is reached only when d exceeds r, so d is not zero there.
    placeKnob(d > r ? base + r * (pointer - base) / d : pointer);
  } else {
    const Vec2 half = rectangleHalfSize(static_cast<float>(engine::Screen::width()),
                                        static_cast<float>(engine::Screen::height()));
    placeKnob(Vec2(MathUtil::clamp(pointer.x, base.x - half.x, base.x + half.x),
                   MathUtil::clamp(pointer.y, base.y - half.y, base.y + half.y)));
  }
}

void control_joystick::placeKnob(Vec2 p) {
  X = p.x;
  Y = p.y;
  if (engine::GameObject* knob = center.get()) knob->transform()->setPosition(Vec3(p.x, p.y, 0.0f));
}

void control_joystick::Center() {
  // Without this check a missing background would read as the origin and send the knob there.
  if (!background) return;
  placeKnob(planePosition(background.get()));
}

void control_joystick::showBase(bool shown) {
  // touchStep() asks for this every frame, so the state is set only when it differs.
  if (engine::GameObject* base = background.get(); base && base->activeSelf() != shown)
    base->setActive(shown);
}

void control_joystick::save(const control_joystick& other) {
  joystickShape = other.joystickShape;
}

// ---- widget ----

control_joystick* buildJoystick(engine::Transform* canvas) {
  using engine::ui::Placement;
  using engine::ui::UiFactory;
  // The discs are registered before the images below refer to them by name.
  auto& textures = engine::Engine::current().system<engine::TextureLibrary>();
  textures.addDisc("ui/stickBase", 128, 6.0f);
  textures.addDisc("ui/stickKnob", 64, 0.0f);

  constexpr float kRadius = 90.0f;
  // Fully transparent and as large as the canvas: it is there to receive touches anywhere, not to
  // be seen.
  engine::ui::Image* area =
      UiFactory::image(canvas, "Joystick", Placement::fill(), engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
  engine::ui::Image* base =
      UiFactory::image(area->transform(), "background", Placement::at(Vec2(0.5f, 0.5f), Vec2(2.0f * kRadius)),
                       engine::Color{1.0f, 1.0f, 1.0f, 0.55f}, "ui/stickBase");
  // Base and knob take no raycasts, so a touch on them still reaches the area behind.
  base->setRaycastTarget(false);
  engine::ui::Image* knob =
      UiFactory::image(base->transform(), "center", Placement::at(Vec2(0.5f, 0.5f), Vec2(0.9f * kRadius)),
                       engine::Color{1.0f, 1.0f, 1.0f, 0.8f}, "ui/stickKnob");
  knob->setRaycastTarget(false);
  base->gameObject()->setActive(false);

  // The component sits on the area because the base is switched off between touches, and a
  // component there would stop updating with it.
  auto* stick = area->gameObject()->addComponent<control_joystick>();
  stick->center = knob->gameObject();
  stick->background = base->gameObject();
  // Half the base's width of 180, so a full push puts the knob's centre on the base's rim.
  stick->radiusCircumference = kRadius;
  stick->joystickShape = control_joystick::Shape::circle;
  stick->mode = control_joystick::MODE::MoveToTouch;
  stick->MovementPosition = control_joystick::Positions::Full;
  return stick;
}

}  // namespace city
