#pragma once

#include <array>
#include <string>
#include <string_view>

namespace frontend {

// The five shop upgrades (their numbers are the card's configured value).
enum class GoodsName { Speed = 0, Bigger = 1, Magnet = 2, Unmatched = 3, MoreTime = 4 };

// What a level of each upgrade changes in a city match: one row per upgrade, the change per level, the
// top level its shop card sells and what it means in play. Level 0 changes nothing, so an unupgraded
// match plays exactly as balanced. The changes are modest: at the top levels the player is about a
// quarter faster at the start, starts a fifth wider, draws small objects in from up to twice the
// opening's radius, is safe for the first 3 s and the first 3 s after each respawn, and plays 30 s
// longer.
//
// | upgrade   | per level | top | unit                                     | applied |
// |-----------|-----------|-----|------------------------------------------|----------------------------------|
// | Speed     | 0.5       | 6   | units/s added to the hole's move speed   | when the match starts (base 11)
// | | Bigger    | 0.035     | 6   | added to the hole's width factor         | when the match starts (base 1)
// | | Magnet    | 0.17      | 6   | opening radii of pull reach past the rim | every physics step of the
// match  | | Unmatched | 1         | 3   | seconds the hole cannot be eaten         | at the start and after
// a respawn | | MoreTime  | 5         | 6   | seconds added to the match length        | when the match reads
// its length  |
struct UpgradeEffect {
  GoodsName name;
  float perLevel;
  int topLevel;
};
inline constexpr std::array<UpgradeEffect, 5> kUpgradeEffects{{
    {GoodsName::Speed, 0.5f, 6},
    {GoodsName::Bigger, 0.035f, 6},
    {GoodsName::Magnet, 0.17f, 6},
    {GoodsName::Unmatched, 1.0f, 3},
    {GoodsName::MoreTime, 5.0f, 6},
}};

class Upgrades {
 public:
  static constexpr int kCount = 5;
  // The top level a card can reach (a card configured for 3 stops there).
  static constexpr int kMaxLevel = 6;

  // "Speed", "Bigger", ...: the flag, the level key's stem and the picture's name.
  static std::string_view flag(GoodsName n);
  static std::string_view nameText(GoodsName n);
  static std::string_view detailsText(GoodsName n);
  // "shopIcon/" + flag.
  static std::string picture(GoodsName n);
  // flag + "Level".
  static std::string levelKey(GoodsName n);

  // The level the store holds, brought into 0..max: a value the game never writes (negative, too
  // high, another type) reads as the nearest valid level, logged once; the stored value stays.
  static int storedLevel(GoodsName n, int max = kMaxLevel);
  // The top level the upgrade's card sells (3 or 6).
  static int topLevel(GoodsName n);
  // The stored level (at most the top level) times the upgrade's change per level.
  static float bonus(GoodsName n);
};

}  // namespace frontend
