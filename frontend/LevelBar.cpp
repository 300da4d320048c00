/*
 * Copies the player's level figures into a set of widgets and moves the slider to the matching
 * ratio, at once or with a tween. build() creates such a set with placeholder texts, which stand
 * until show() first runs.
 */
#include "frontend/LevelBar.h"

#include "engine/tween/Tween.h"
#include "frontend/LoadingWidgets.h"

namespace frontend {

PlayerLevel::Bar LevelBar::show(Motion motion) const {
  const PlayerLevel::Bar b = PlayerLevel::bar();
  if (auto* t = currentLevelText.get()) t->setText(b.currentLevelText);
  if (auto* t = nextLevelText.get()) t->setText(b.nextLevelText);
  if (auto* t = pointLevelText.get()) t->setText(b.pointLevelText);
  if (auto* t = percentLevelText.get()) t->setText(b.percentLevelText);
  engine::ui::Slider* slider = levelSlider.get();
  // The texts are filled by now, and the caller still gets the figures when there is no slider.
  if (!slider) return b;
  engine::Tween::cancel(slider);
  // From 0.1 to 0.8 the bar rises; from 0.8 to 0.1, as after a new level, it jumps instead of
  // running backwards.
  if (motion == Motion::RiseOverTime && slider->value() < b.ratio) {
    engine::Handle<engine::ui::Slider> h(slider);
    engine::Tween::to(
        slider, [h] { return h ? h->value() : 0.0f; },
        [h](float v) {
          if (h) h->setValue(v);
        },
        b.ratio, kRiseSeconds);
  } else {
    slider->setValue(b.ratio);
  }
  return b;
}

LevelBar LevelBar::build(engine::Transform* parent) {
  using engine::Vec2;
  LevelBar bar;
  bar.levelSlider = buildProgressBar(parent, Vec2(400.0f, 24.0f), Vec2(0.0f, 12.0f), "levelSlider");
  bar.currentLevelText =
      buildLabel(parent, "1", 24, Vec2(60.0f, 40.0f), Vec2(-240.0f, 12.0f), "currentLevelText");
  bar.nextLevelText = buildLabel(parent, "2", 24, Vec2(60.0f, 40.0f), Vec2(240.0f, 12.0f), "nextLevelText");
  bar.pointLevelText =
      buildLabel(parent, "0/2850", 20, Vec2(200.0f, 30.0f), Vec2(-100.0f, -24.0f), "pointLevelText");
  bar.percentLevelText =
      buildLabel(parent, "%0.0", 20, Vec2(200.0f, 30.0f), Vec2(100.0f, -24.0f), "percentLevelText");
  return bar;
}

}  // namespace frontend
