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
  static constexpr int achievementCount = 15;
  static ProfileManager* instance;

  bool music = false;
  bool vibrate = false;
  std::int32_t snakeInitialLevel = 0;
  std::int32_t snakeSpeedLevel = 0;
  std::int32_t snakeMagnetLevel = 0;
  std::int32_t diamond = 0;
  std::int32_t coin = 0;
  std::int32_t bestScore = 0;
  std::array<bool, achievementCount> achievementUnlocked{};
  std::array<bool, achievementCount> rewardCollection{};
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

  void awake() override;
  void onDestroy() override;

 private:
  void saveAndReload();
  std::int32_t checkedLevel(const std::string& key);
  std::int32_t checkedBalance(const std::string& key);
  bool readFlag(const std::string& key, std::int32_t value);
  void warnOnce(const std::string& key, const std::string& why);
  std::set<std::string> warned_;
};

}  // namespace arena
