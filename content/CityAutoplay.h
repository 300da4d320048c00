#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace content {

// Applies the run's city options in the city scene. On the first frame (after the selectors restored
// their stored choice) it selects the asked-for mode and match length through the selectors. With
// autoplay it also presses, like a player: play once the main menu has shown for a moment, and
// continue once the results board has shown for a moment; the match controller then steers the
// player's hole with the bots' own steering and a player's habits on top (BotHole::pilot).
class CityAutoplay : public engine::Component {
 public:
  engine::Handle<engine::ui::Button> playButton;
  engine::Handle<engine::ui::Button> continueButton;

  void start() override;
  void update() override;

 private:
  bool applied_ = false;
  bool pressedPlay_ = false;
  bool pressedContinue_ = false;
  float menuShownAt_ = -1.0f;
  float boardShownAt_ = -1.0f;
};

}  // namespace content
