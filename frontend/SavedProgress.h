#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Random.h"
#include "engine/math/Color.h"

namespace frontend {

// Typed access to the city mode's and the front end's keys in the current settings store. There is no
// cache: every read goes to the store and every write lands there at once; only flush() makes writes
// durable.
//
// Reading rules: a missing key reads as its default. A key written with another type also reads as the
// default, and a float holding NaN or an infinity reads as the default or the nearest finite float;
// either is logged once per key and run, and the stored value stays until the game writes the key.
// Read-modify-writes saturate instead of wrapping or overflowing to infinity.
class SavedProgress {
 public:
  // ---- generic reads and writes with the rules above ----
  static std::int32_t readInt(std::string_view key, std::int32_t def = 0);
  static float readFloat(std::string_view key, float def = 0.0f);
  static std::string readString(std::string_view key, std::string_view def = {});
  static bool has(std::string_view key);
  // key := key + delta, saturating at the int limits. Returns the value written.
  static std::int32_t addInt(std::string_view key, std::int32_t delta);
  // key := key + delta in 32-bit floats, clamped to the finite range. A NaN delta is refused (logged) and
  // nothing is written. Returns the value the key reads as afterwards.
  static float addFloat(std::string_view key, float delta);
  // Makes every write so far durable; false (logged by the store) when that failed.
  static bool flush();
  // Logs "saved progress: <message>" once per tag and run (a fresh engine is a fresh run).
  static void warnOnce(std::string_view tag, std::string_view message);

  // ---- the named keys: types and defaults ----
  // "nick" (string; missing until the main menu first starts).
  static bool hasNick();
  static std::string nick();
  // Stores the nickname and flushes.
  static void setNick(std::string_view name);
  // When "nick" is missing: "游客" followed by a draw from 1000 to 9998, flushed. Returns "nick".
  static std::string ensureNick(engine::Rng& rng);

  // Player level (int 0), level points (float 0), points needed for the next level (float 0).
  static std::int32_t levelCurrent();
  static float levelCurrentSumScore();
  static float levelNextScore();
  // Lifetime level points (float 0) and lifetime raw score of one map (float 0).
  static float levelSumScore();
  static float mapLevelSumScore(int map);
  // Best records of one map and mode (floats, 0).
  static float bestScore(int map, int mode);
  static float bestPercent(int map, int mode);
  static float bestTeamPercent(int map, int mode);

  // Counters (ints, 0).
  static std::int32_t gameDoneCount();
  static std::int32_t gameStartCount();
  static std::int32_t coins();
  // Coins += delta, saturating. Returns the new balance.
  static std::int32_t addCoins(std::int32_t delta);
  static std::int32_t unlockKeys();

  // Selections and scroll positions (ints, 0).
  static std::int32_t mainScrollerIndex();
  static std::int32_t mainTextScrollerIndex();
  static std::int32_t mapIndexSelect();
  static std::int32_t mapScrollerIndex();
  static std::int32_t skinIndexSelect();
  static std::int32_t skinScrollerIndex();
  // The chosen textured skin; -1 (none) when missing.
  static std::int32_t selectSkinIndex();

  // Unlocks and upgrade levels (ints, 0; 1 means unlocked or owned).
  static std::int32_t mapUnlocked(int map);
  static std::int32_t colourUnlocked(const engine::Color& colour);
  static std::int32_t colourUnlocked(std::string_view hexKey);
  static std::int32_t skinOwned(int index);
  static std::int32_t upgradeLevel(std::string_view goodsName);

  // Rating prompt: "rate" (string, absent until answered for good) and "rateLater" (int 0).
  static bool hasRate();
  static std::string rate();
  static std::int32_t rateLater();

  // Interface language: "lang" (string, written on first use). Empty while missing.
  static bool hasLang();
  static std::string lang();
  // What a first start writes: "en" on the "overseas" channel, "zh" on every other.
  static std::string langDefault(std::string_view channel);
};

}  // namespace frontend
