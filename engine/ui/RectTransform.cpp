#include "engine/ui/RectTransform.h"

#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace engine::ui {

RectTransform* RectTransform::of(GameObject* obj) {
  if (!obj) return nullptr;
  if (auto* rt = obj->getComponent<RectTransform>()) return rt;
  return obj->addComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform()->parent();
  return p ? p->gameObject()->getComponent<RectTransform>() : nullptr;
}

void RectTransform::updateLayout() {
  syncChain();
}

// One walk up to the canvas: each level hands its rectangle down, so a widget d levels deep costs d
// steps, not the d * d of asking every parent for its rectangle afresh.
Rect RectTransform::syncChain() {
  return syncChain(Screen::size());
}

Rect RectTransform::syncChain(Vec2 screen) {
  // Nothing the walk reads has changed: a widget or canvas made or removed bumps the epoch, every
  // setting change or move at or above this widget bumps its Transform's version, and the canvas
  // follows the screen.
  const Transform* self = transform();
  if (syncEpoch_ == layoutEpoch_ && syncVersion_ == self->version() && syncScreen_ == screen)
    return syncRect_;
  cornersFresh_ = false;
  RectTransform* p = parentRect();
  Rect r;
  if (!p) {
    if (Canvas* c = gameObject()->getComponent<Canvas>()) c->applyScreenLayout();
    synced_ = false;
    r = rectOfSize(sizeDelta_);
  } else {
    const Rect pr = p->syncChain(screen);
    syncPosition(p, pr);
    r = rectOfSize(sizeDelta_ + pr.size() * (anchorMax_ - anchorMin_));
  }
  syncEpoch_ = layoutEpoch_;
  syncVersion_ = self->version();
  syncScreen_ = screen;
  syncRect_ = r;
  return r;
}

Rect RectTransform::rectOfSize(Vec2 size) const {
  const Vec2 min = -pivot_ * size;
  return {min.x, min.y, size.x, size.y};
}

void RectTransform::syncPosition(RectTransform* p, const Rect& pr) {
  const Vec2 ref = pr.min() + pr.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
  Transform* t = transform();
  const Vec3 lp = t->localPosition();
  const Vec2 current(lp.x, lp.y);
  if (synced_ && current != written_) {
    // Moved through the Transform. After a re-parent that kept the world pose, the local position is
    // already relative to the new parent; a re-parent that kept the local values lands here only when
    // the Transform was also moved, and otherwise keeps anchoredPosition, as a plain re-parent should.
    anchoredPosition_ = current - (writtenParent_ != p ? ref : writtenOffset_);
  }
  const Vec2 want = anchoredPosition_ + ref;
  if (want != current) t->setLocalPosition(Vec3(want, lp.z));
  synced_ = true;
  written_ = want;
  writtenOffset_ = ref;
  writtenParent_ = p;
}

Vec2 RectTransform::anchoredPosition() {
  updateLayout();
  return anchoredPosition_;
}

namespace {

// Writes a setting; whether it changed (a NaN always counts as a change).
bool assign(Vec2& field, Vec2 v) {
  const bool changed = !(field == v);
  field = v;
  return changed;
}

}  // namespace

void RectTransform::editEnd(bool changed) {
  if (changed) {
    Transform* t = transform();
    t->setLocalPosition(t->localPosition());
  }
  updateLayout();
}

void RectTransform::setAnchorMin(Vec2 v) {
  editBegin();
  editEnd(assign(anchorMin_, v));
}
void RectTransform::setAnchorMax(Vec2 v) {
  editBegin();
  editEnd(assign(anchorMax_, v));
}
void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  editBegin();
  const bool changed = assign(anchorMin_, min);
  editEnd(assign(anchorMax_, max) || changed);
}
void RectTransform::setPivot(Vec2 v) {
  editBegin();
  editEnd(assign(pivot_, v));
}
void RectTransform::setSizeDelta(Vec2 v) {
  editBegin();
  editEnd(assign(sizeDelta_, v));
}
void RectTransform::setAnchoredPosition(Vec2 v) {
  editBegin();
  editEnd(assign(anchoredPosition_, v));
}

void RectTransform::setSize(Vec2 size) {
  editBegin();
  RectTransform* p = parentRect();
  const Vec2 span = p ? p->rect().size() * (anchorMax_ - anchorMin_) : Vec2(0.0f);
  editEnd(assign(sizeDelta_, size - span));
}

void RectTransform::set(Vec2 amin, Vec2 amax, Vec2 piv, Vec2 size, Vec2 pos) {
  editBegin();
  bool changed = assign(anchorMin_, amin);
  changed = assign(anchorMax_, amax) || changed;
  changed = assign(pivot_, piv) || changed;
  changed = assign(sizeDelta_, size) || changed;
  editEnd(assign(anchoredPosition_, pos) || changed);
}

Rect RectTransform::rect() {
  RectTransform* p = parentRect();
  Vec2 size = sizeDelta_;
  if (p) {
    size += p->rect().size() * (anchorMax_ - anchorMin_);
  } else if (Canvas* c = gameObject()->getComponent<Canvas>()) {
    c->applyScreenLayout();
    size = sizeDelta_;
  }
  return rectOfSize(size);
}

std::array<Vec3, 4> RectTransform::worldCorners() {
  // The corners follow the rectangle and the world matrix, both of which only change with what makes
  // the walk run again.
  const Rect r = syncChain();
  if (cornersFresh_) return corners_;
  const Mat4 m = transform()->localToWorldMatrix();
  auto w = [&](float x, float y) { return Vec3(m * Vec4(x, y, 0.0f, 1.0f)); };
  const Vec2 lo = r.min(), hi = r.max();
  corners_ = {w(lo.x, lo.y), w(lo.x, hi.y), w(hi.x, hi.y), w(hi.x, lo.y)};
  cornersFresh_ = true;
  return corners_;
}

Rect RectTransform::screenRect() {
  const auto c = worldCorners();
  Vec2 lo(c[0]), hi(c[0]);
  for (const Vec3& p : c) {
    lo = glm::min(lo, Vec2(p));
    hi = glm::max(hi, Vec2(p));
  }
  return Rect::fromMinMax(lo, hi);
}

bool RectTransform::screenPointToLocal(Vec2 screen, Vec2& local) {
  updateLayout();
  const Mat4 m = transform()->localToWorldMatrix();
  const float det = glm::determinant(m);
  if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
  const Mat4 inv = glm::inverse(m);
  // A ray along the view axis through the screen point, intersected with the rectangle's plane.
  const Vec3 o = Vec3(inv * Vec4(screen, 0.0f, 1.0f));
  const Vec3 d = Vec3(inv * Vec4(0.0f, 0.0f, 1.0f, 0.0f));
  if (std::fabs(d.z) < 1e-6f) return false;
  const float t = -o.z / d.z;
  local = Vec2(o + d * t);
  return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransform::containsScreenPoint(Vec2 screen) {
  Vec2 local;
  if (!screenPointToLocal(screen, local)) return false;
  return rect().contains(local);
}

}  // namespace engine::ui
