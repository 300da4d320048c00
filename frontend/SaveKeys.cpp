/*
 * Builds the store keys that vary with a map, mode, skin, colour or upgrade. The resulting texts
 * name data in existing saves, so a changed word or separator would leave old values unread.
 */
#include "frontend/SaveKeys.h"

namespace frontend {

namespace {
// The middle part brings its own dashes: 2, "-bestPercent-" and 1 give "2-bestPercent-1".
std::string composed(int map, std::string_view middle, int mode) {
  std::string key = std::to_string(map);
  key += middle;
  key += std::to_string(mode);
  return key;
}
}  // namespace

std::string SaveKeys::bestScore(int map, int mode) {
  return composed(map, "-bestScore-", mode);
}

std::string SaveKeys::bestPercent(int map, int mode) {
  return composed(map, "-bestPercent-", mode);
}

std::string SaveKeys::bestTeamPercent(int map, int mode) {
  return composed(map, "-bestTeamPercent-", mode);
}

std::string SaveKeys::mapLevelSumScore(int map) {
  return std::to_string(map) + "-levelSumScore";
}

// Without the leading map number this key cannot coincide with one from bestScore.
std::string SaveKeys::oldBestScore(int mode) {
  return "bestScore-" + std::to_string(mode);
}

std::string SaveKeys::oldBestPercent(int mode) {
  return "bestPercent-" + std::to_string(mode);
}

std::string SaveKeys::mapUnlock(int map) {
  return "map" + std::to_string(map);
}

std::string SaveKeys::skin(int index) {
  return "Skin" + std::to_string(index);
}

std::string SaveKeys::colourUnlock(const engine::Color& colour) {
  return colour.toHex();
}

// The name is used as given, case included: "Speed" gives "SpeedLevel", the spelling listed in
// kUpgradeLevels.
std::string SaveKeys::upgradeLevel(std::string_view goodsName) {
  std::string key(goodsName);
  key += "Level";
  return key;
}

}  // namespace frontend
