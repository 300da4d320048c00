#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace content {

// Paints the team bar in the teams' colours: the filled part (team 1's share) takes the colour of
// team 1's picture and the rest the colour of team 2's, which the match sets when the teams are drawn.
class TeamBarTint : public engine::Component {
 public:
  engine::Handle<engine::ui::Slider> slider;
  engine::Handle<engine::ui::Image> team1;
  engine::Handle<engine::ui::Image> team2;

  void lateUpdate() override;
};

}  // namespace content
