/*
 * Turns an upgrade's number into its texts, its store key and its effect in play. The texts come
 * from one table indexed by the number, the effect from kUpgradeEffects searched by name.
 */
#include "frontend/Upgrades.h"

#include <algorithm>

#include "frontend/SavedProgress.h"

namespace frontend {
namespace {

struct Row {
  std::string_view flag, name, details;
};
// The order must follow GoodsName's values, since row() uses the number as the index.
constexpr std::array<Row, Upgrades::kCount> kRows{{
    {"Speed", "速度", "移动得更快"},
    {"Bigger", "变大", "大小变得更大"},
    {"Magnet", "磁力", "吸引附近的物体"},
    {"Unmatched", "无敌", "无敌时间内不会受到伤害"},
    {"MoreTime", "更多时间", "增加更多游戏时间"},
}};

const Row& row(GoodsName n) {
  // A number outside 0..4 gets the nearest row instead of reading past the table.
  const int i = std::clamp(static_cast<int>(n), 0, Upgrades::kCount - 1);
  return kRows[static_cast<std::size_t>(i)];
}

}  // namespace

std::string_view Upgrades::flag(GoodsName n) {
  return row(n).flag;
}
std::string_view Upgrades::nameText(GoodsName n) {
  return row(n).name;
}
std::string_view Upgrades::detailsText(GoodsName n) {
  return row(n).details;
}
std::string Upgrades::picture(GoodsName n) {
  return "shopIcon/" + std::string(flag(n));
}
std::string Upgrades::levelKey(GoodsName n) {
  return std::string(flag(n)) + "Level";
}

int Upgrades::storedLevel(GoodsName n, int max) {
  const std::string key = levelKey(n);
  const int stored = SavedProgress::upgradeLevel(flag(n));
  // `max` must not be negative, or the clamp's bounds are reversed.
  const int level = std::clamp(stored, 0, max);
  if (level != stored)
    SavedProgress::warnOnce("upgrade:" + key, "\"" + key + "\" " + std::to_string(stored) +
                                                  " is no level of the upgrade; it counts as level " +
                                                  std::to_string(level));
  return level;
}

int Upgrades::topLevel(GoodsName n) {
  for (const UpgradeEffect& e : kUpgradeEffects)
    if (e.name == n) return e.topLevel;
  return kMaxLevel;
}

float Upgrades::bonus(GoodsName n) {
  // A stored Speed level of 9 is cut to 6 and gives 6 * 0.5 = 3.0.
  for (const UpgradeEffect& e : kUpgradeEffects)
    if (e.name == n) return static_cast<float>(storedLevel(n, e.topLevel)) * e.perLevel;
  return 0.0f;
}

}  // namespace frontend
