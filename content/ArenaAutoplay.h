#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/ui/Button.h"

namespace arena {
class SnakeMoveController;
}

namespace content {

// The arena playing itself (ArenaPlayOptions::autoplay), pressing what a player would press and
// nothing else: start once the menu has shown for a moment and no offer is open, the accept button
// of every reward offer, and the revive button the first time the revive panel shows (a second
// death then ends the match). While the match runs it steers the player's snake through the stick's
// heading: toward the nearest piece of feed, away from rivals at least as big close by, and back
// toward the centre when nothing is in reach. Pauses (time scale 0) are waited out on real time.
class ArenaAutoplay : public engine::Component {
 public:
  engine::Handle<engine::GameObject> mainCanvas;
  engine::Handle<engine::GameObject> offerPanel;
  engine::Handle<engine::GameObject> resurrectionPanel;
  engine::Handle<engine::ui::Button> startButton;
  engine::Handle<engine::ui::Button> offerYesButton;
  engine::Handle<engine::ui::Button> resurrectionButton;
  engine::Handle<arena::SnakeMoveController> stick;

  // Seconds of game time between two choices of heading.
  static constexpr float kSteerInterval = 0.15f;
  // Radii tried in turn when looking for feed; the heading's length (a full stick deflection).
  static constexpr float kSearchRadii[3] = {10.0f, 25.0f, 60.0f};
  static constexpr float kDangerRadius = 7.0f;

  bool pressedStart() const { return pressedStart_; }
  int offersAccepted() const { return offersAccepted_; }
  bool revived() const { return revived_; }

  // The heading toward the nearest feed, or the centre, avoiding big rivals; (0, 0) without a head.
  engine::Vec2 chooseHeading();

  void update() override;

 private:
  engine::GameObject* playerHead();
  // Real seconds a widget has been showing, restarted whenever it is hidden.
  static float shownFor(engine::GameObject* g, float& since, float now);

  engine::Handle<engine::GameObject> head_;
  bool pressedStart_ = false;
  bool revived_ = false;
  bool offerPressed_ = false;
  int offersAccepted_ = 0;
  float menuSince_ = -1.0f;
  float offerSince_ = -1.0f;
  float reviveSince_ = -1.0f;
  float nextSteer_ = 0.0f;
};

}  // namespace content
