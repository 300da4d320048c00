/*
 * Mirrors the player's stored settings in typed fields and writes changes back. InitProfile fills
 * the fields through helpers that check type and range, and these read through getters that create
 * a missing key with its default. Each setter writes one key, saves and runs InitProfile again, so
 * a field changed directly is lost at the next write. Odd values are reported, not corrected:
 * fields hold the stored number, while playedStartLevel and playedUpgradeLevel give the one used
 * in play.
 */
#include "arena/ProfileManager.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace arena {

namespace {
constexpr const char* kDefaultSkin = "Normal_1";
engine::SettingsStore& store() {
  return engine::SettingsStore::current();
}
}  // namespace

ProfileManager* ProfileManager::instance = nullptr;

void ProfileManager::awake() {
  // A duplicate leaves before it reads or creates any key.
  if (instance && instance != this) {
    engine::Engine::current().destroy(gameObject());
    return;
  }
  instance = this;
  engine::Engine::current().dontDestroyOnLoad(gameObject());
  InitProfile();
}

void ProfileManager::onDestroy() {
  // A duplicate being destroyed must not clear the pointer to the surviving copy.
  if (instance == this) instance = nullptr;
}

void ProfileManager::InitProfile() {
  // A missing switch is created as 1, so music and vibration start switched on.
  music = readFlag("music", readInt("music", &ProfileManager::GetIntProfile));
  vibrate = readFlag("vibrate", readInt("vibrate", &ProfileManager::GetIntProfile));
  diamond = checkedBalance("diamond");
  coin = checkedBalance("coin");
  bestScore = checkedBalance("bestScore");
  snakeInitialLevel = checkedLevel("snakeInitialLevel", playedStartLevel, 1, kMaxPlayLevel);
  snakeSpeedLevel = checkedLevel("snakeSpeedLevel", playedUpgradeLevel, 0, kMaxUpgradeLevel);
  snakeMagnetLevel = checkedLevel("snakeMagnetLevel", playedUpgradeLevel, 0, kMaxUpgradeLevel);
  currentskin = GetStringProfile("currentskin");
  if (storedAsOtherType("currentskin")) warnOnce("currentskin", "not stored as a string; reads as empty");
  // These families use the getter whose default is 0, so a new profile starts with everything
  // locked and uncollected.
  for (int i = 0; i < kAchievementCount; ++i) {
    const std::string key = "achievementUnlocked_" + std::to_string(i);
    achievementUnlocked[static_cast<std::size_t>(i)] =
        readFlag(key, readInt(key, &ProfileManager::GetAchievementUnlocked));
  }
  for (int i = 0; i < kAchievementCount; ++i) {
    const std::string key = "rewardCollection_" + std::to_string(i);
    rewardCollection[static_cast<std::size_t>(i)] =
        readFlag(key, readInt(key, &ProfileManager::GetAchievementUnlocked));
  }
}

// A missing key is not a mismatch. "currentskin" is the one key expected to be a string; any other
// is expected to be an int.
bool ProfileManager::storedAsOtherType(const std::string& key) const {
  const std::optional<engine::SettingEntry> e = store().entry(key);
  if (!e) return false;
  return e->type != (key == "currentskin" ? engine::SettingType::String : engine::SettingType::Int);
}

// Stored 0 plays as 1 and stored 80 plays as 50.
std::int32_t ProfileManager::playedStartLevel(std::int32_t stored) {
  return std::clamp(stored, std::int32_t{1}, kMaxPlayLevel);
}

std::int32_t ProfileManager::playedUpgradeLevel(std::int32_t stored) {
  // No upgrade is level 0; a negative one could stop the snake or run it backwards, so it plays as
  // the first level.
  if (stored < 0) return 1;
  // 0 stays 0 and 5000 becomes 1000, while -3 has already left above as 1.
  return std::min(stored, kMaxUpgradeLevel);
}

std::int32_t ProfileManager::GetIntProfile(const std::string& Key) {
  if (!store().hasKey(Key)) store().setInt(Key, 1);
  return store().getInt(Key, 0);
}

std::string ProfileManager::GetStringProfile(const std::string& Key) {
  if (!store().hasKey(Key)) store().setString(Key, kDefaultSkin);
  return store().getString(Key);
}

std::int32_t ProfileManager::GetAchievementUnlocked(const std::string& Key) {
  if (!store().hasKey(Key)) store().setInt(Key, 0);
  return store().getInt(Key, 0);
}

void ProfileManager::SetIntProfile(const std::string& Key, std::int32_t Value) {
  store().setInt(Key, store().hasKey(Key) ? Value : 1);
  saveAndReload();
}

void ProfileManager::SetStringProfile(const std::string& Key, const std::string& Value) {
  store().setString(Key, store().hasKey(Key) ? Value : std::string(kDefaultSkin));
  saveAndReload();
}

void ProfileManager::SetAchievementUnlocked(const std::string& Key, int index, bool unlocked) {
  // Only the 15 achievement keys exist; any other index would create a key nothing reads.
  if (index < 0 || index >= kAchievementCount) {
    engine::Log::error("SetAchievementUnlocked: index " + std::to_string(index) + " of \"" + Key +
                       "\" is outside 0.." + std::to_string(kAchievementCount - 1) + "; nothing written");
    return;
  }
  // "rewardCollection" with index 3 gives "rewardCollection_3", the form InitProfile builds when
  // it reads.
  const std::string full = Key + "_" + std::to_string(index);
  store().setInt(full, store().hasKey(full) ? (unlocked ? 1 : 0) : 0);
  saveAndReload();
}

// The save comes first, so defaults that the reload creates for missing keys wait for the next
// save.
void ProfileManager::saveAndReload() {
  store().save();
  InitProfile();
}

// Stored values the game never writes are kept as they are (the store is the player's), but named
// once in the log so a broken profile can be told from a game fault; readers cap the arithmetic.
std::int32_t ProfileManager::readInt(const std::string& key,
                                     std::int32_t (ProfileManager::*get)(const std::string&),
                                     const std::string& then) {
  // The getter runs before the type check, so a missing key already exists by then; a key of
  // another type is present too and is not overwritten with the default.
  const std::int32_t v = (this->*get)(key);
  if (storedAsOtherType(key)) {
    const std::optional<engine::SettingEntry> e = store().entry(key);
    warnOnce(key, std::string("stored as a ") + engine::settingTypeName(e->type) +
                      ", not an int; reads as 0" + then);
  }
  return v;
}

std::int32_t ProfileManager::checkedLevel(const std::string& key, std::int32_t played(std::int32_t),
                                          std::int32_t bottom, std::int32_t top) {
  // The note uses played(0) because a key of another type reads as 0: the start level then plays
  // as 1, an upgrade as 0.
  const std::int32_t v =
      readInt(key, &ProfileManager::GetIntProfile, "; the snake plays it as " + std::to_string(played(0)));
  const std::int32_t p = played(v);
  // The bounds passed in serve only this message; the played function does the limiting. A start
  // level of the wrong type meets both checks, and warnOnce lets only the first message through.
  if (p != v)
    warnOnce(key, "upgrade level " + std::to_string(v) + " is outside " + std::to_string(bottom) + ".." +
                      std::to_string(top) + "; the snake plays it as " + std::to_string(p));
  return v;
}

std::int32_t ProfileManager::checkedBalance(const std::string& key) {
  const std::int32_t v = readInt(key, &ProfileManager::GetIntProfile);
  // The negative number is still returned, so code that spends or shows a balance can meet one.
  if (v < 0) warnOnce(key, "negative value " + std::to_string(v));
  return v;
}

// Only 1 means on: a stored 2 is logged and reads as off.
bool ProfileManager::readFlag(const std::string& key, std::int32_t value) {
  if (value != 0 && value != 1) warnOnce(key, "flag value " + std::to_string(value) + " reads as off");
  return value == 1;
}

void ProfileManager::warnOnce(const std::string& key, const std::string& why) {
  // Every setter reruns all the checks, so without this set a bad key would be logged again at
  // each write.
  if (!warned_.insert(key).second) return;
  engine::Log::warning("profile key \"" + key + "\": " + why + " (kept as stored)");
}

}  // namespace arena
