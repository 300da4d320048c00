/*
 * Turns pointer drags, keys and a game controller's stick into one heading, inputDirection, which
 * the player's snake copies at every movement step. A press builds a base with a knob on it, drags
 * of that same pointer move the knob and set the heading, and the release removes both. Between
 * drags, update() polls keys and controller into the same field. Ending an input leaves the last
 * heading in place, so the snake keeps going.
 */
#include "arena/SnakeMoveController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

namespace arena {

using engine::Vec2;
using engine::Vec3;
using engine::ui::RectTransform;
namespace MathUtil = engine::MathUtil;

namespace {

engine::Handle<SnakeMoveController> g_current;

}  // namespace

SnakeMoveController* SnakeMoveController::current() {
  return g_current.get();
}

void SnakeMoveController::awake() {
  // The last stick to wake replaces an earlier one as the one current() returns.
  g_current = this;
  if (!panelForJoystick) panelForJoystick = gameObject();
}

void SnakeMoveController::start() {
  // Until the first input the heading is up the screen, so the snake sets off along world +z.
  inputDirection = Vec2(0.0f, 1.0f);
}

void SnakeMoveController::onDestroy() {
  removeStick();
  // A newer stick may have taken over since, and its registration must survive this one's end.
  if (g_current.get() == this) g_current.reset();
}

Vec2 SnakeMoveController::keyDirection() {
  // While a text field has focus, typed letters such as W or A must not steer; the controller's
  // stick is ignored then too.
  if (const engine::ui::EventSystem* es = engine::ui::EventSystem::find(); es && es->focusedField())
    return Vec2(0.0f);
  using engine::Input;
  using engine::Key;
  auto held = [](Key a, Key b) { return Input::getKey(a) || Input::getKey(b) ? 1.0f : 0.0f; };
  const Vec2 d(held(Key::Right, Key::D) - held(Key::Left, Key::A),
               held(Key::Up, Key::W) - held(Key::Down, Key::S));
  // Two keys at once give (1, 1), cut to about (0.71, 0.71) so that a diagonal is no faster.
  // Opposite keys cancel to zero and fall through to the controller.
  if (d.x != 0.0f || d.y != 0.0f) return MathUtil::normalized(d);
  // A game controller's left stick steers as a drag of the same deflection would.
  const Vec2 v = Input::gamepadStick();
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  return len > 1.0f ? v / len : v;
}

void SnakeMoveController::update() {
  // A drag outranks the keys, which would otherwise overwrite its heading on each update.
  if (!keyboard || isDragging) {
    keysSteer_ = false;
    return;
  }
  const Vec2 d = keyDirection();
  if (d.x == 0.0f && d.y == 0.0f) {
    keysSteer_ = false;  // released keys leave the last heading, as a released stick does
    return;
  }
  // Screen right is world +x and screen up world +z, exactly as a drag reads.
  inputDirection = d * kFullDeflection;
  keysSteer_ = true;
}

engine::GameObject* SnakeMoveController::makeWidget(const std::string& templ, engine::Transform* parent,
                                                    float fallbackSize) {
  engine::GameObject* g = nullptr;
  auto& templates = engine::Engine::current().templates();
  if (!templ.empty() && templates.has(templ)) g = templates.instantiate(templ, parent);
  if (!g) {
    // A stick without its picture still steers: an invisible rectangle of a usual size stands in.
    engine::Log::warning("SnakeMoveController: no stick template \"" + templ + "\", using a plain rectangle");
    g = engine::GameObject::create(templ.empty() ? "Stick" : templ, parent);
    RectTransform::of(g)->setSizeDelta(Vec2(fallbackSize));
  }
  return g;
}

// A new press replaces a stick still showing and takes over its pointer. The heading stays as it
// was until the first drag.
void SnakeMoveController::onPointerDown(engine::ui::PointerEventData& e) {
  removeStick();
  engine::GameObject* panel = panelForJoystick.get();
  if (!panel) panel = gameObject();
  RectTransform* panelRect = RectTransform::of(panel);
  Vec2 local(0.0f);
  panelRect->screenPointToLocal(e.position, local);

  engine::GameObject* base = makeWidget(backgroundTemplate, panel->transform(), 180.0f);
  RectTransform* baseRect = RectTransform::of(base);
  // Anchored at the panel's pivot, the anchored position is the point in the panel's local space.
  baseRect->setAnchors(panelRect->pivot(), panelRect->pivot());
  baseRect->setAnchoredPosition(local);
  engine::GameObject* knob = makeWidget(handleTemplate, base->transform(), 80.0f);
  placeKnob(knob, Vec2(0.0f));

  backgroundInstance = base;
  handleInstance = knob;
  pointerId_ = e.pointerId;
  isDragging = true;
  maxRadius = baseRect->rect().width * 0.5f;
}

void SnakeMoveController::onDrag(engine::ui::PointerEventData& e) {
  engine::GameObject* base = backgroundInstance.get();
  if (!base || e.pointerId != pointerId_) return;
  isDragging = true;
  Vec2 p(0.0f);
  if (!RectTransform::of(base)->screenPointToLocal(e.position, p)) return;
  if (maxRadius <= 0.0f) return;  // a base of no size gives no direction
  // With a radius of 90, a drag to (120, 160) is 200 long and is pulled back to (54, 72), a
  // heading of 0.6 and 0.8 of full deflection. Shorter drags keep their length and steer more
  // slowly.
  if (MathUtil::magnitude(p) > maxRadius) p = MathUtil::normalized(p) * maxRadius;
  if (engine::GameObject* knob = handleInstance.get())
    knob->transform()->setLocalPosition(Vec3(p.x, p.y, 0.0f));
  inputDirection = kFullDeflection * p / maxRadius;
}

void SnakeMoveController::placeKnob(engine::GameObject* knob, Vec2 local) {
  engine::GameObject* base = backgroundInstance.get();
  // During a press backgroundInstance is still empty, so the base is found as the knob's parent.
  if (!base) base = knob->transform()->parent() ? knob->transform()->parent()->gameObject() : nullptr;
  RectTransform* knobRect = RectTransform::of(knob);
  const Vec2 pivot = base ? RectTransform::of(base)->pivot() : Vec2(0.5f);
  knobRect->setAnchors(pivot, pivot);
  knobRect->setAnchoredPosition(local);
}

void SnakeMoveController::onPointerUp(engine::ui::PointerEventData& e) {
  if (e.pointerId != pointerId_) return;
  if (isDragging) removeStick();
}

void SnakeMoveController::removeStick() {
  auto& eng = engine::Engine::current();
  if (engine::GameObject* g = handleInstance.get()) eng.destroy(g);
  if (engine::GameObject* g = backgroundInstance.get()) eng.destroy(g);
  handleInstance.reset();
  backgroundInstance.reset();
  isDragging = false;
  pointerId_ = -100;
}

}  // namespace arena
