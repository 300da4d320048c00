#include "arena/ProfileManager.h"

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
  if (instance && instance != this) {
    engine::Engine::current().destroy(gameObject());
    return;
  }
  instance = this;
  engine::Engine::current().dontDestroyOnLoad(gameObject());
  InitProfile();
}

void ProfileManager::onDestroy() {
  if (instance == this) instance = nullptr;
}

void ProfileManager::InitProfile() {
  music = readFlag("music", GetIntProfile("music"));
  vibrate = readFlag("vibrate", GetIntProfile("vibrate"));
  diamond = checkedBalance("diamond");
  coin = checkedBalance("coin");
  bestScore = checkedBalance("bestScore");
  snakeInitialLevel = checkedLevel("snakeInitialLevel");
  snakeSpeedLevel = checkedLevel("snakeSpeedLevel");
  snakeMagnetLevel = checkedLevel("snakeMagnetLevel");
  currentskin = GetStringProfile("currentskin");
  for (int i = 0; i < achievementCount; ++i) {
    const std::string key = "achievementUnlocked_" + std::to_string(i);
    achievementUnlocked[static_cast<std::size_t>(i)] = readFlag(key, GetAchievementUnlocked(key));
  }
  for (int i = 0; i < achievementCount; ++i) {
    const std::string key = "rewardCollection_" + std::to_string(i);
    rewardCollection[static_cast<std::size_t>(i)] = readFlag(key, GetAchievementUnlocked(key));
  }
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
  if (index < 0 || index >= achievementCount) {
    engine::Log::error("SetAchievementUnlocked: index " + std::to_string(index) + " of \"" + Key +
                       "\" is outside 0.." + std::to_string(achievementCount - 1) + "; nothing written");
    return;
  }
  const std::string full = Key + "_" + std::to_string(index);
  store().setInt(full, store().hasKey(full) ? (unlocked ? 1 : 0) : 0);
  saveAndReload();
}

void ProfileManager::saveAndReload() {
  store().save();
  InitProfile();
}

// Stored values the game never writes are kept as they are (the store is the player's), but named
// once in the log so a broken profile can be told from a game fault; readers cap the arithmetic.
std::int32_t ProfileManager::checkedLevel(const std::string& key) {
  const std::int32_t v = GetIntProfile(key);
  if (v < 1) warnOnce(key, "upgrade level " + std::to_string(v) + " is below 1");
  return v;
}

std::int32_t ProfileManager::checkedBalance(const std::string& key) {
  const std::int32_t v = GetIntProfile(key);
  if (v < 0) warnOnce(key, "negative value " + std::to_string(v));
  return v;
}

bool ProfileManager::readFlag(const std::string& key, std::int32_t value) {
  if (value != 0 && value != 1) warnOnce(key, "flag value " + std::to_string(value) + " reads as off");
  return value == 1;
}

void ProfileManager::warnOnce(const std::string& key, const std::string& why) {
  if (!warned_.insert(key).second) return;
  engine::Log::warning("profile key \"" + key + "\": " + why + " (kept as stored)");
}

}  // namespace arena
