#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace frontend {

// Every settings-store key the city mode and the front end persist: the fixed names, and the builders
// of the composed ones (plain concatenation of decimal integers, "-" for negatives, no leading zeros).
// Types and the value a missing key reads as are kept by SavedProgress, which reads them.
struct SaveKeys {
  // string
  static constexpr std::string_view kNick = "nick";
  static constexpr std::string_view kRate = "rate";
  static constexpr std::string_view kLang = "lang";
  // int
  static constexpr std::string_view kLevelCurrent = "levelCurrent";
  static constexpr std::string_view kGameDoneCount = "gameDoneCount";
  static constexpr std::string_view kGameStartCount = "gameStartCount";
  static constexpr std::string_view kCoins = "Coins";
  static constexpr std::string_view kMainScrollerIndex = "mainScrollerIndex";
  static constexpr std::string_view kMainTextScrollerIndex = "mainTextScrollerIndex";
  static constexpr std::string_view kMapIndexSelect = "mapIndexSelect";
  static constexpr std::string_view kMapScrollerIndex = "mapScrollerIndex";
  static constexpr std::string_view kSkinIndexSelect = "skinIndexSelect";
  static constexpr std::string_view kSkinScrollerIndex = "skinScrollerIndex";
  static constexpr std::string_view kSelectSkinIndex = "SelectSkinIndex";
  static constexpr std::string_view kUnlockKey = "UnLockKey";
  static constexpr std::string_view kRateLater = "rateLater";
  // float
  static constexpr std::string_view kLevelCurrentSumScore = "levelCurrentSumScore";
  static constexpr std::string_view kLevelNextScore = "levelNextScore";
  static constexpr std::string_view kLevelSumScore = "levelSumScore";

  // The colours that are always unlocked, and those unlocked by a watched video.
  static constexpr std::array<std::string_view, 4> kFreeColours{"FF2D2DFF", "FB1F9AFF", "D540FFFF",
                                                                "2A18FFFF"};
  static constexpr std::array<std::string_view, 7> kVideoColours{
      "2291FFFF", "35FF57FF", "F4FF36FF", "FF8231FF", "34FDB2FF", "D0695AFF", "40EFFFFF"};
  // The shop upgrades' level keys, one per upgrade name.
  static constexpr std::array<std::string_view, 5> kUpgradeLevels{"SpeedLevel", "BiggerLevel", "MagnetLevel",
                                                                  "UnmatchedLevel", "MoreTimeLevel"};
  static constexpr int kMapCount = 4;

  // <map>-bestScore-<mode>, e.g. "0-bestScore-1".
  static std::string bestScore(int map, int mode);
  // <map>-bestPercent-<mode>.
  static std::string bestPercent(int map, int mode);
  // <map>-bestTeamPercent-<mode>.
  static std::string bestTeamPercent(int map, int mode);
  // <map>-levelSumScore.
  static std::string mapLevelSumScore(int map);
  // Records of the older single-map layout: "bestScore-<i>", "bestPercent-<i>" (read only).
  static std::string oldBestScore(int mode);
  static std::string oldBestPercent(int mode);
  // "map0" to "map3": the map is unlocked when it holds 1.
  static std::string mapUnlock(int map);
  // "Skin<i>": textured skin i (0-based) is owned when it holds 1.
  static std::string skin(int index);
  // The colour as eight upper-case hex digits R, G, B, A without "#", e.g. "2291FFFF".
  static std::string colourUnlock(const engine::Color& colour);
  // An upgrade's name followed by "Level", e.g. "MagnetLevel".
  static std::string upgradeLevel(std::string_view goodsName);
};

}  // namespace frontend
