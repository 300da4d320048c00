/*
 * Works out an overlay canvas's scale and root rectangle from the screen size, and flattens the
 * widget tree under a canvas into a list of graphics to draw. Setters that feed the scale report a
 * layout change. drawList() lays out the root first, then walks the tree from parent to child,
 * handing down opacity, input flags and clipping. A canvas is registered with the event system
 * while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Canvas::setReferenceResolution(Vec2 r) {
  // Negated so that NaN is refused too; scaleFactor() divides by both values.
  if (!(r.x > 0.0f && r.y > 0.0f)) {
    Log::warning("Canvas: reference resolution must be positive; keeping " +
                 std::to_string(static_cast<int>(reference_.x)) + " x " +
                 std::to_string(static_cast<int>(reference_.y)));
    return;
  }
  reference_ = r;
  RectTransform::layoutChanged();
}

void Canvas::setMatchWidthOrHeight(float m) {
  match_ = m < 0.0f ? 0.0f : (m > 1.0f ? 1.0f : m);
  RectTransform::layoutChanged();
}

void Canvas::setConstantScaleFactor(float f) {
  if (!(f > 0.0f)) {
    Log::warning("Canvas: a scale factor must be positive; keeping " + std::to_string(constantScale_));
    return;
  }
  constantScale_ = f;
  RectTransform::layoutChanged();
}

Vec2 Canvas::screenSize() const {
  return Screen::size();
}

float Canvas::scaleFactor() const {
  if (renderMode_ == RenderMode::WorldSpace) return 1.0f;
  if (scaleMode_ == ScaleMode::ConstantPixelSize) return constantScale_;
  const Vec2 s = screenSize();
  // Blending the logarithms makes 0 follow the width and 1 the height. A 2732 x 768 screen against
  // a 1366 x 768 reference gives lw = 1 and lh = 0, so a match of 0.25 yields 2^0.75, about 1.68.
  const float lw = std::log2(s.x / reference_.x);
  const float lh = std::log2(s.y / reference_.y);
  return std::exp2(lw + (lh - lw) * match_);
}

Vec2 Canvas::size() {
  return rectTransform()->rect().size();
}

RectTransform* Canvas::rectTransform() {
  return RectTransform::of(gameObject());
}

void Canvas::awake() {
  RectTransform::layoutChanged();
  RectTransform::of(gameObject());
}

void Canvas::onEnable() {
  EventSystem::current().registerCanvas(this);
}

void Canvas::onDisable() {
  if (EventSystem* es = EventSystem::find()) es->unregisterCanvas(this);
}

Canvas* Canvas::rootOf(const GameObject* obj) {
  Canvas* found = nullptr;
  // No early exit: a canvas found higher up replaces the one before, which leaves the outermost.
  for (const Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent())
    if (Canvas* c = t->gameObject()->getComponent<Canvas>()) found = c;
  return found;
}

bool Canvas::isRoot() const {
  return rootOf(gameObject()) == this;
}

void Canvas::applyScreenLayout() {
  if (renderMode_ != RenderMode::ScreenSpaceOverlay) return;
  RectTransform* rt = gameObject()->getComponent<RectTransform>();
  if (!rt) return;
  const Vec2 screen = screenSize();
  const float s = scaleFactor();
  rt->anchorMin_ = Vec2(0.0f);
  rt->anchorMax_ = Vec2(0.0f);
  rt->pivot_ = Vec2(0.5f);
  // A 2732 x 1536 screen at scale 2 gives 1366 x 768 units, which the transform scale below turns
  // back into pixels.
  rt->sizeDelta_ = screen / s;
  rt->anchoredPosition_ = Vec2(0.0f);
  Transform* t = transform();
  const Vec3 pos(screen * 0.5f, 0.0f);
  // Layout reads come through here often, so the transform is written only where a value differs.
  if (t->localPosition() != pos) t->setLocalPosition(pos);
  if (t->localScale() != Vec3(s)) t->setLocalScale(Vec3(s));
  if (t->localRotation() != Quat(1.0f, 0.0f, 0.0f, 0.0f)) t->setLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

namespace {
struct Inherited {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocks = true;
  bool clipped = false;
  Rect clip;
};

void collect(GameObject* g, Inherited state, std::vector<Canvas::Item>& out) {
  // Groups and masks are gathered before graphics, so they affect a graphic on the same object
  // whatever the component order.
  for (const auto& c : g->components()) {
    if (c->isDestroyRequested() || !c->enabled()) continue;
    if (auto* group = dynamic_cast<CanvasGroup*>(c.get())) {
      if (group->ignoreParentGroups()) {
        // Replaces what came from above; the clip rectangle stays in force.
        state.alpha = group->alpha();
        state.interactable = group->interactable();
        state.blocks = group->blocksRaycasts();
      } else {
        state.alpha *= group->alpha();
        state.interactable = state.interactable && group->interactable();
        state.blocks = state.blocks && group->blocksRaycasts();
      }
    } else if (dynamic_cast<RectMask*>(c.get())) {
      if (RectTransform* rt = g->getComponent<RectTransform>()) {
        const Rect r = rt->screenRect();
        state.clip = state.clipped ? state.clip.intersect(r) : r;
        state.clipped = true;
      }
    }
  }
  for (const auto& c : g->components()) {
    if (c->isDestroyRequested() || !c->enabled()) continue;
    if (auto* gr = dynamic_cast<Graphic*>(c.get()))
      out.push_back({gr, state.alpha, state.interactable, state.blocks, state.clipped, state.clip});
  }
  // state is this call's own copy, so one child's groups and masks do not leak to its siblings.
  for (Transform* child : g->transform()->children()) {
    GameObject* cg = child->gameObject();
    if (cg->activeSelf() && !cg->isDestroyRequested()) collect(cg, state, out);
  }
}
}  // namespace

std::vector<Canvas::Item> Canvas::drawList() {
  std::vector<Item> out;
  if (!isActiveAndEnabled()) return out;
  // Groups above the canvas object (a canvas placed under a faded panel) still apply.
  Inherited state;
  if (Transform* parent = transform()->parent()) {
    // Starts at the parent because collect() applies the canvas object's own groups; including
    // them here would multiply their alpha twice.
    const CanvasGroup::State above = CanvasGroup::stateAt(parent->gameObject());
    state.alpha = above.alpha;
    state.interactable = above.interactable;
    state.blocks = above.blocksRaycasts;
  }
  // Has to precede collect(), which reads the screen rectangles of masks.
  applyScreenLayout();
  collect(gameObject(), state, out);
  return out;
}

}  // namespace engine::ui
