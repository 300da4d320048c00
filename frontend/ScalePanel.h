#pragma once

#include "engine/tween/Ease.h"
#include "frontend/MenuPanel.h"

namespace frontend {

// A panel shown by growing its vertical scale: open cancels the transform's animations, sets the
// vertical scale to 0 at once and animates it to keepY with an out-quadratic ease over scaleSeconds;
// close sets it to keepY at once, animates it to 0 the same way and deactivates the object at the end.
// keepY is the designed vertical scale, read from the panel's own transform the first time it is
// needed (normally at the panel's start).
class ScalePanel : public MenuPanel {
 public:
  static constexpr engine::Ease kEase = engine::Ease::OutQuad;
  static constexpr float kDefaultSeconds = 0.25f;

  float keepY = 1.0f;
  float scaleSeconds = kDefaultSeconds;

 protected:
  // keepY := the transform's vertical scale, once per panel.
  void rememberKeepY();
  // The vertical scale, set at once (other axes untouched).
  void setScaleY(float y);
  void animateOpen() override;
  void animateClose() override;

 private:
  bool keepYRead_ = false;
};

}  // namespace frontend
