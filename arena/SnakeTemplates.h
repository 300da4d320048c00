#pragma once

#include <array>
#include <string>

namespace engine {
class Templates;
}

namespace arena {

// The snakes' templates. Every look is a head "<Look>_head" with its segment "<Look>_body" and tail
// "<Look>_tail" (the catalogue finds a head's body and tail by replacing "head" in its name):
//   - a head carries, in start-up order, SnakeStateManager, FXManager, SnakeController and
//     SnakeCollisionManager, a trigger sphere tagged "SnakeHead" on the layer "Snake", a child
//     "Model" with the looks and an Animator whose controller has the trigger "Eat", the inactive
//     speed-up trail "SpeedUp_fx_New" and a floating level label "LevelText";
//   - a segment or tail carries SnakeBodyManager and a trigger sphere tagged "SnakeBody" on the layer
//     "SnakeSegment".
// The rival looks are filed under the folders "head", "body" and "tail"; the player's look
// "Normal_1" files only its body and tail, so rivals never wear the player's colours.
// Also defines the two stick widgets SnakeMoveController uses by default.
void defineSnakeTemplates(engine::Templates& templates);

inline const std::array<std::string, 5> kRivalLooks{"Snake1", "Snake2", "Snake3", "Snake4", "Snake5"};
inline const std::string kPlayerLook = "Normal_1";
// The player's head template.
inline const std::string kPlayerHead = "Normal_1_head";
// The animation controller of the heads' "Eat" pulse.
inline const std::string kHeadAnimator = "SnakeHead";

// Contact radii in the objects' own units (the objects scale up as the snake grows).
inline constexpr float kHeadRadius = 0.55f;
inline constexpr float kSegmentRadius = 0.4f;

}  // namespace arena
