#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/PlayerLevel.h"

namespace frontend {

// The level bar's widgets, one set per owner (the main menu and the results board each hold one), and
// the rule that fills them from PlayerLevel::bar(). A missing widget is skipped.
struct LevelBar {
  engine::Handle<engine::ui::Slider> levelSlider;
  engine::Handle<engine::ui::Text> currentLevelText;
  engine::Handle<engine::ui::Text> nextLevelText;
  engine::Handle<engine::ui::Text> pointLevelText;
  engine::Handle<engine::ui::Text> percentLevelText;

  // Jump: the slider takes the ratio at once (main menu). RiseOverTime: it moves there over
  // kRiseSeconds when it is below the ratio and jumps otherwise (results board). Either way a running
  // slider animation is cancelled first.
  enum class Motion { Jump, RiseOverTime };
  static constexpr float kRiseSeconds = 1.1f;

  // Fills the texts and moves the slider; the owner runs the level check before. Returns the values shown.
  PlayerLevel::Bar show(Motion motion) const;

  // Builds the widgets under a widget parent: a slider across the top and the four labels
  // (current level at the left end, next level at the right end, points and percent below).
  static LevelBar build(engine::Transform* parent);
};

}  // namespace frontend
