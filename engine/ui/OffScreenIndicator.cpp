/*
 * Works out, at each refresh, where the arrow for every active target out of view belongs. The job
 * has two halves: refresh() projects the targets and records the wanted spots, the frame and the
 * arrow size, and place() later spreads the arrows apart. While placing_ is set the second half is
 * still owed, and reading indicators(), or calling add() or remove(), settles it first. Until then
 * a position is only the raw spot on the edge.
 */
#include "engine/ui/OffScreenIndicator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/ArrowLayout.h"
#include "engine/ui/Input.h"
#include "engine/ui/UICamera.h"

namespace engine::ui {

void OffScreenIndicator::add(Transform* target, int style) {
  if (placing_) place();
  if (!target) {
    Log::warning("OffScreenIndicator: ignored an indicator for no target");
    return;
  }
  // One entry per object: adding it again changes only the style, and the colour follows at the
  // next refresh.
  for (Indicator& ind : indicators_)
    if (ind.target.get() == target->gameObject()) {
      ind.style = style;
      return;
    }
  Indicator ind;
  ind.target = Handle<GameObject>(target->gameObject());
  ind.style = style;
  indicators_.push_back(ind);
}

void OffScreenIndicator::remove(Transform* target) {
  if (!target) return;
  // arrows_ holds indexes into indicators_, so the owed placement must come before the erase. With
  // arrows at 0 and 2, erasing entry 0 first would leave index 2 one past its target.
  if (placing_) place();
  std::erase_if(indicators_, [&](const Indicator& i) { return i.target.get() == target->gameObject(); });
}

bool OffScreenIndicator::has(const Transform* target) const {
  return indicatorFor(target) != nullptr;
}

const OffScreenIndicator::Indicator* OffScreenIndicator::indicatorFor(const Transform* target) const {
  if (!target) return nullptr;
  // Reading through indicators() settles an owed placement first. The pointer returned goes into
  // the vector, so a later add, remove or refresh can invalidate it.
  for (const Indicator& i : indicators())
    if (i.target.get() == target->gameObject()) return &i;
  return nullptr;
}

void OffScreenIndicator::addKeepClear(RectTransform* widget) {
  if (!widget) {
    Log::warning("OffScreenIndicator: ignored a keep-clear area for no widget");
    return;
  }
  keepClear_.emplace_back(widget);
}

std::vector<Rect> OffScreenIndicator::keepClearRects() const {
  std::vector<Rect> out;
  collectKeepClear(out);
  return out;
}

void OffScreenIndicator::collectKeepClear(std::vector<Rect>& out) const {
  out.clear();
  for (const Handle<RectTransform>& h : keepClear_)
    if (RectTransform* rt = h.get(); rt && rt->gameObject()->activeInHierarchy())
      out.push_back(rt->screenRect());
}

void OffScreenIndicator::onEnable() {
  EventSystem::current().addRefresher(this, this);
}

void OffScreenIndicator::onDisable() {
  if (EventSystem* es = EventSystem::find()) es->removeRefresher(this);
}

void OffScreenIndicator::refresh() {
  // This overlay's own projection, else the UICamera's (looked up once for all the targets).
  const Projection* own = projection_ ? &projection_ : nullptr;
  UICamera* cam = own ? nullptr : UICamera::find();
  if (cam && !cam->hasProjection()) cam = nullptr;
  const bool proj = own || cam;
  if (placing_) {
    // The last refresh's arrows are placed only if this one leaves a position as it was: no
    // projection now, or a target that has gone inactive since.
    bool kept = !proj;
    // Must run before destroyed targets are erased, while the indexes still fit. A destroyed
    // target gives null and is passed over, as its entry is about to go.
    for (std::size_t i : arrows_)
      if (const GameObject* g = indicators_[i].target.get(); g && !g->activeInHierarchy()) kept = true;
    if (kept) place();
    placing_ = false;
  }
  // Targets destroyed since the last frame drop out.
  std::erase_if(indicators_, [](const Indicator& i) { return !i.target; });
  if (!proj) {
    if (!warnedNoProjection_ && !indicators_.empty()) {
      Log::warning("OffScreenIndicator: no camera projection is set; no arrows are shown");
      warnedNoProjection_ = true;
    }
    for (Indicator& i : indicators_) i.visible = false;
    return;
  }
  const Vec2 screen = Screen::size();
  for (Indicator& ind : indicators_) {
    GameObject* g = ind.target.get();
    ind.visible = g->activeInHierarchy();
    // A negative style or one beyond the palette falls back to white.
    ind.color = ind.style >= 0 && ind.style < static_cast<int>(styleColors_.size())
                    ? styleColors_[static_cast<std::size_t>(ind.style)]
                    : Color::white;
    // An inactive target keeps its last position and angle, which is why an owed placement is
    // finished above.
    if (!ind.visible) continue;
    const Vec3 world = g->transform()->position();
    compute(ind, own ? (*own)(world) : *cam->worldToViewport(world), screen);
  }
  arrows_.clear();
  wanted_.clear();
  for (std::size_t i = 0; i < indicators_.size(); ++i)
    if (indicators_[i].visible && !indicators_[i].onScreen) {
      arrows_.push_back(i);
      wanted_.push_back(indicators_[i].position);
    }
  if (arrows_.empty()) return;
  // Capped at half the screen so the frame can't turn inside out: a margin of 40 on a height of 60
  // becomes 30, a frame of no height.
  const Vec2 inset = glm::min(Vec2(edgeMargin_), screen * 0.5f);
  frame_ = Rect::fromMinMax(inset, screen - inset);
  // The keep-clear areas only steer where arrows are drawn: without drawn views they are looked up
  // when the arrows are read.
  clearPending_ = !EventSystem::viewsDrawn();
  if (!clearPending_) collectKeepClear(clear_);
  // Copied so that a size set before the arrows are read doesn't alter this refresh's layout.
  placedSize_ = arrowSize_;
  placing_ = true;
}

void OffScreenIndicator::place() const {
  placing_ = false;
  if (clearPending_) collectKeepClear(clear_);
  clearPending_ = false;
  const std::vector<Vec2> placed = ArrowLayout::place(wanted_, frame_, clear_, placedSize_);
  // Relies on one result per wanted spot, in the same order.
  for (std::size_t i = 0; i < arrows_.size(); ++i) indicators_[arrows_[i]].position = placed[i];
}

void OffScreenIndicator::compute(Indicator& ind, const Vec3& v, Vec2 screen) const {
  ind.viewport = v;
  ind.behind = v.z < 0.0f;
  ind.onScreen = !ind.behind && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
  if (ind.onScreen) {
    ind.position = Vec2(v.x, v.y) * screen;
    ind.angle = 0.0f;
    return;
  }
  const Vec2 centre = screen * 0.5f;
  // Measured in pixels, not viewport fractions, so the angle is right on a screen that isn't
  // square.
  Vec2 d = (Vec2(v.x, v.y) - Vec2(0.5f)) * screen;
  if (ind.behind) d = -d;
  if (glm::length(d) < 1e-4f) d = Vec2(0.0f, -1.0f);  // straight behind: point down
  const Vec2 half = glm::max(centre - Vec2(edgeMargin_), Vec2(0.0f));
  // Scales d until it meets the nearer border. On a 1000 x 800 screen with margin 40, viewport
  // (1.5, 1) gives d = (1000, 400) and t = min(0.46, 0.9), so the arrow sits at (960, 584).
  float t = MathUtil::infinity;
  if (std::fabs(d.x) > 0.0f) t = std::min(t, half.x / std::fabs(d.x));
  if (std::fabs(d.y) > 0.0f) t = std::min(t, half.y / std::fabs(d.y));
  ind.position = centre + d * t;
  ind.angle = std::atan2(d.y, d.x) * MathUtil::rad2Deg;
  if (ind.angle <= -180.0f) ind.angle += 360.0f;  // straight left reads 180 whatever the sign of zero
}

}  // namespace engine::ui
