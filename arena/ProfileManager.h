#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "engine/core/Component.h"

namespace arena {

// The arena's player profile: every arena key of the settings store cached in typed fields. The
// first live copy becomes `instance`, survives scene loads and loads the cache as soon as it exists
// (before any arena start-up step reads it); a later copy destroys its own object. Every write is one
// store write, an immediate save and a full reload, so the cache always matches the store.
class ProfileManager : public engine::Component {
 public:
  static constexpr int kAchievementCount = 15;
  static ProfileManager* instance;

  bool music = false;
  bool vibrate = false;
  std::int32_t snakeInitialLevel = 0;
  std::int32_t snakeSpeedLevel = 0;
  std::int32_t snakeMagnetLevel = 0;
  std::int32_t diamond = 0;
  std::int32_t coin = 0;
  std::int32_t bestScore = 0;
  std::array<bool, kAchievementCount> achievementUnlocked{};
  std::array<bool, kAchievementCount> rewardCollection{};
  std::string currentskin;

  // Loads every key in a fixed order, creating missing ones with their defaults (not saved).
  void InitProfile();
  // Missing keys are created with 1, "Normal_1" and 0 respectively, without saving.
  std::int32_t GetIntProfile(const std::string& Key);
  std::string GetStringProfile(const std::string& Key);
  std::int32_t GetAchievementUnlocked(const std::string& Key);
  // A key that does not exist gets the default instead of the value. Each saves and reloads.
  void SetIntProfile(const std::string& Key, std::int32_t Value);
  void SetStringProfile(const std::string& Key, const std::string& Value);
  // Key is the family prefix ("achievementUnlocked" or "rewardCollection"); index 0..14.
  void SetAchievementUnlocked(const std::string& Key, int index, bool unlocked);

  // True when the key holds a value of another type than the profile reads (it then reads as 0).
  // Writers that only follow from play, not from the player's own action, leave such a key alone.
  bool storedAsOtherType(const std::string& key) const;

  // The start level and upgrade levels play uses for stored levels; the stored values are kept.
  // Start levels above kMaxPlayLevel would fill the arena with snakes of the longest body, and a
  // float level that large no longer rises by a piece of feed.
  static constexpr std::int32_t kMaxPlayLevel = 50;
  // Beyond this a speed or magnet radius is absurd (the snake would cross the arena in a few steps);
  // below 0 one could stop the snake, so a negative upgrade level plays as 1.
  static constexpr std::int32_t kMaxUpgradeLevel = 1000;
  static std::int32_t playedStartLevel(std::int32_t stored);
  static std::int32_t playedUpgradeLevel(std::int32_t stored);

  void awake() override;
  void onDestroy() override;

 private:
  void saveAndReload();
  std::int32_t readInt(const std::string& key, std::int32_t (ProfileManager::*get)(const std::string&),
                       const std::string& then = {});
  std::int32_t checkedLevel(const std::string& key, std::int32_t played(std::int32_t), std::int32_t bottom,
                            std::int32_t top);
  std::int32_t checkedBalance(const std::string& key);
  bool readFlag(const std::string& key, std::int32_t value);
  void warnOnce(const std::string& key, const std::string& why);
  std::set<std::string> warned_;
};

}  // namespace arena
