#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace arena {

// The revive offer's countdown: runs on real time (the game is paused behind it) and ends the match
// when it runs out. Sits on the revive panel, so each showing restarts it.
class ResurrectionPanel : public engine::Component {
 public:
  engine::Handle<engine::ui::Image> fillImage;
  engine::Handle<engine::ui::Text> countdownText;
  float countdownTime = 5.0f;
  float currentTime = 0.0f;
  bool isCountingDown = false;

  void StartCountdown();
  // A count shown as the game prints numbers: 5, 2.5.
  static std::string FormatNumber(double value);

  void onEnable() override;
  void start() override;
  void update() override;
};

}  // namespace arena
