#pragma once

namespace content {

// The arena's pictures, painted from code into the texture library under the folder "sprites": the
// player's marker of the end-of-match table ("sprites/PlayerTop2"), the pictures of the five reward
// offers, and the coin and diamond symbols of the balances.
// Registered once per engine.
class ArenaSprites {
 public:
  static constexpr const char* playerTop = "sprites/PlayerTop2";
  static constexpr const char* rewardGold = "sprites/RewardGold";
  static constexpr const char* rewardSpeed = "sprites/RewardSpeed";
  static constexpr const char* rewardShield = "sprites/RewardShield";
  static constexpr const char* rewardMagnet = "sprites/RewardMagnet";
  static constexpr const char* rewardLevel = "sprites/RewardLevel";
  static constexpr const char* coin = "sprites/Coin";
  static constexpr const char* diamond = "sprites/Diamond";
  // The arena floor's tile (outside the folder: it is a texture of the world, not a sprite).
  static constexpr const char* groundTile = "arena/GroundTile";
  static void ensure();
};

}  // namespace content
