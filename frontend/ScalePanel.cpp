/*
 * Opens and closes a panel by tweening its vertical scale between 0 and the remembered design
 * height.
 */
#include "frontend/ScalePanel.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace frontend {

using engine::Tween;

void ScalePanel::rememberKeepY() {
  // Read once only: after a close the scale is 0, and reading it again would make every later open
  // end at 0.
  if (keepYRead_) return;
  keepYRead_ = true;
  keepY = transform()->localScale().y;
}

void ScalePanel::setScaleY(float y) {
  engine::Vec3 s = transform()->localScale();
  s.y = y;
  transform()->setLocalScale(s);
}

void ScalePanel::animateOpen() {
  rememberKeepY();
  Tween::cancel(transform());
  setScaleY(0.0f);
  Tween::scaleY(transform(), keepY, scaleSeconds).setEase(kEase);
}

void ScalePanel::animateClose() {
  rememberKeepY();
  Tween::cancel(transform());
  setScaleY(keepY);
  // A handle instead of a raw pointer, so a panel destroyed during the tween is skipped.
  engine::Handle<ScalePanel> self(this);
  Tween::scaleY(transform(), 0.0f, scaleSeconds).setEase(kEase).setOnComplete([self] {
    if (self) self->finishClose();
  });
}

}  // namespace frontend
