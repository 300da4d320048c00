/*
 * Turns pointer positions into a number within a range and shows it by moving the anchors of two
 * rectangles. Changes to the value or its limits go through set(), which clamps, stores, redraws
 * and then notifies. A press fixes the grip offset that later drags subtract, so onDrag relies on
 * an earlier onPointerDown.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

float Slider::clampValue(float v) const {
  v = MathUtil::clamp(v, min_, max_);
  if (wholeNumbers_) v = MathUtil::roundHalfEven(v);
  return v;
}

void Slider::set(float v, bool notify) {
  const float next = clampValue(v);
  const bool changed = next != value_;
  value_ = next;
  updateVisuals();
  // Listeners run last, when the stored value and the visuals already agree, so one that reads the
  // slider sees the new state.
  if (changed && notify) onValueChanged.invoke(value_);
}

void Slider::setValue(float v) {
  set(v, true);
}
void Slider::setValueWithoutNotify(float v) {
  set(v, false);
}

void Slider::setMinValue(float v) {
  min_ = v;
  // The other limit is pushed along so that min never exceeds max: setting min to 5 on a 0 to 1
  // range gives 5 to 5, and the value becomes 5.
  if (max_ < min_) max_ = min_;
  set(value_, true);
}

void Slider::setMaxValue(float v) {
  max_ = v;
  if (min_ > max_) min_ = max_;
  set(value_, true);
}

void Slider::setWholeNumbers(bool on) {
  wholeNumbers_ = on;
  set(value_, true);
}

float Slider::normalizedValue() const {
  return max_ == min_ ? 0.0f : MathUtil::inverseLerp(min_, max_, value_);
}

void Slider::setNormalizedValue(float t) {
  setValue(MathUtil::lerp(min_, max_, t));
}

void Slider::setDirection(Direction d) {
  direction_ = d;
  updateVisuals();
}

void Slider::setFillRect(RectTransform* r) {
  fill_ = Handle<RectTransform>(r);
  updateVisuals();
}

void Slider::setHandleRect(RectTransform* r) {
  handle_ = Handle<RectTransform>(r);
  updateVisuals();
}

void Slider::onEnable() {
  updateVisuals();
}

void Slider::updateVisuals() {
  const int axis = horizontal() ? 0 : 1;
  const float t = normalizedValue();
  if (RectTransform* f = fill_.get()) {
    Vec2 lo(0.0f), hi(1.0f);
    // At t = 0.25 the fill spans 0 to 0.25 of its parent, or 0.75 to 1 when reversed.
    if (reversed())
      lo[axis] = 1.0f - t;
    else
      hi[axis] = t;
    f->setAnchors(lo, hi);
  }
  if (RectTransform* h = handle_.get()) {
    Vec2 lo(0.0f), hi(1.0f);
    // Equal anchors pin the handle to one point along the slide axis, while on the other axis it
    // still spans its parent.
    lo[axis] = hi[axis] = reversed() ? 1.0f - t : t;
    h->setAnchors(lo, hi);
  }
}

RectTransform* Slider::track() const {
  for (const Handle<RectTransform>* h : {&handle_, &fill_})
    if (RectTransform* r = h->get())
      if (RectTransform* p = r->parentRect()) return p;
  return gameObject()->getComponent<RectTransform>();
}

void Slider::onPointerDown(PointerEventData& e) {
  Selectable::onPointerDown(e);
  if (!isInteractable()) return;
  // Cleared on each press, or the offset of an earlier grab would shift this one.
  gripOffset_ = Vec2(0.0f);
  RectTransform* h = handle_.get();
  Vec2 local;
  if (h && h->containsScreenPoint(e.position) && h->screenPointToLocal(e.position, local)) {
    // Grabbing the handle keeps the value where it is; the grip offset is measured from its centre.
    gripOffset_ = local - h->rect().center();
    return;
  }
  dragTo(e);
}

void Slider::onDrag(PointerEventData& e) {
  if (!isInteractable()) return;
  dragTo(e);
}

void Slider::dragTo(const PointerEventData& e) {
  RectTransform* t = track();
  if (!t) return;
  Vec2 local;
  if (!t->screenPointToLocal(e.position, local)) return;
  const Rect r = t->rect();
  const int axis = horizontal() ? 0 : 1;
  const float span = r.size()[axis];
  if (span <= 0.0f) return;
  // On a track 200 wide whose left edge is at -100, a pointer at 30 with a grip offset of 10 gives
  // (30 - 10 + 100) / 200 = 0.6.
  float n = (local[axis] - gripOffset_[axis] - r.min()[axis]) / span;
  if (reversed()) n = 1.0f - n;
  setNormalizedValue(MathUtil::clamp01(n));
}

}  // namespace engine::ui
