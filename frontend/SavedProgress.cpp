/*
 * Reads and changes saved values through a few generic helpers, on which the named accessors are
 * thin wrappers that fix key, type and default. A read first reports a type mismatch, then asks
 * the store, and floats are also made finite. The add helpers build on those reads, so they start
 * from a cleaned value and write a bounded one. Warnings from these steps share one set of seen
 * tags, which keeps values that are read over and over from flooding the log.
 */
#include "frontend/SavedProgress.h"

#include <cmath>
#include <limits>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/store/SettingsStore.h"
#include "frontend/SaveKeys.h"

namespace frontend {

namespace {

using engine::SettingsStore;
using engine::SettingType;

// The tags already reported in this run. Kept with the engine so a fresh engine (a new run, or the next
// test) reports again.
struct ProgressWarnings : engine::EngineSystem {
  // std::less<> lets find take a string_view, so a repeated warning needs no temporary string.
  std::set<std::string, std::less<>> seen;
};

std::set<std::string, std::less<>>& seenTags() {
  // Used while no engine exists; it lives as long as the process, so tags stored here are not
  // reset by a new engine.
  static std::set<std::string, std::less<>> withoutEngine;
  if (!engine::Engine::exists()) return withoutEngine;
  return engine::Engine::current().system<ProgressWarnings>().seen;
}

std::string quoted(std::string_view key) {
  std::string s = "\"";
  s += key;
  s += '"';
  return s;
}

std::string withArticle(SettingType type) {
  return std::string(type == SettingType::Int ? "an " : "a ") + engine::settingTypeName(type);
}

// A key that exists with another type than the reader's reads as the default; say so once.
void checkType(std::string_view key, SettingType wanted, const std::string& defText) {
  // A missing key has no entry and passes silently, since absence is normal. This function only
  // reports; the default itself comes from the getter that the reader calls next.
  auto entry = SettingsStore::current().entry(key);
  if (!entry || entry->type == wanted) return;
  // The prefix keeps kinds of warning apart: "type:Coins" does not silence "overflow:Coins".
  std::string tag = "type:";
  tag += key;
  SavedProgress::warnOnce(tag, quoted(key) + " holds " + withArticle(entry->type) + " where " +
                                   withArticle(wanted) + " is kept; it reads as " + defText);
}

constexpr float kMaxFloat = std::numeric_limits<float>::max();

}  // namespace

// The tag alone decides: a second message under a seen tag is dropped even if its text or numbers
// differ.
void SavedProgress::warnOnce(std::string_view tag, std::string_view message) {
  auto& seen = seenTags();
  if (seen.find(tag) != seen.end()) return;
  seen.emplace(tag);
  std::string line = "saved progress: ";
  line += message;
  engine::Log::warning(line);
}

std::int32_t SavedProgress::readInt(std::string_view key, std::int32_t def) {
  checkType(key, SettingType::Int, std::to_string(def));
  return SettingsStore::current().getInt(key, def);
}

float SavedProgress::readFloat(std::string_view key, float def) {
  checkType(key, SettingType::Float, engine::MathUtil::formatShortest(def));
  const float v = SettingsStore::current().getFloat(key, def);
  // The common case leaves here, before any tag string is built.
  if (std::isfinite(v)) return v;
  // Only values placed from outside get here: the game clamps everything it writes.
  std::string tag = "nonfinite:";
  tag += key;
  // NaN has no nearest finite value and compares false with everything, so it must be handled
  // before the sign test below, which would turn it into -kMaxFloat.
  if (std::isnan(v)) {
    warnOnce(tag, quoted(key) + " holds NaN; it counts as " + engine::MathUtil::formatShortest(def));
    return def;
  }
  const float nearest = v > 0.0f ? kMaxFloat : -kMaxFloat;
  warnOnce(tag, quoted(key) + " holds " + engine::MathUtil::formatFixed(v, 0) +
                    "; it counts as the nearest finite float");
  return nearest;
}

std::string SavedProgress::readString(std::string_view key, std::string_view def) {
  checkType(key, SettingType::String, "\"" + std::string(def) + "\"");
  return SettingsStore::current().getString(key, def);
}

bool SavedProgress::has(std::string_view key) {
  return SettingsStore::current().hasKey(key);
}

std::int32_t SavedProgress::addInt(std::string_view key, std::int32_t delta) {
  // The sum is formed in 64 bits, where two 32-bit values cannot overflow. For 2147483000 + 1000
  // it is 2147484000, which is then cut to 2147483647 and reported.
  const std::int64_t sum = std::int64_t{readInt(key)} + delta;
  std::int64_t value = sum;
  if (sum > std::numeric_limits<std::int32_t>::max()) value = std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min()) value = std::numeric_limits<std::int32_t>::min();
  // A difference between the two means that a limit was applied; landing exactly on a limit is not
  // reported.
  if (value != sum) {
    std::string tag = "overflow:";
    tag += key;
    warnOnce(tag, quoted(key) + " cannot take " + std::to_string(delta) + " more; it stays at " +
                      std::to_string(value));
  }
  const auto result = static_cast<std::int32_t>(value);
  // Written even when saturated. A key that held another type was read as 0, so it now holds just
  // the delta.
  SettingsStore::current().setInt(key, result);
  return result;
}

float SavedProgress::addFloat(std::string_view key, float delta) {
  const float current = readFloat(key);
  // Logged directly rather than through warnOnce, so each refused NaN shows up. The early return
  // also leaves a non-finite stored value untouched.
  if (std::isnan(delta)) {
    engine::Log::warning("saved progress: a NaN was not added to " + quoted(key));
    return current;
  }
  float sum = current + delta;
  // readFloat returned a finite number and delta is not NaN, so the sum can be infinite but never
  // NaN, and its sign picks the right limit. An infinite delta ends up here too.
  if (!std::isfinite(sum)) {
    sum = sum > 0.0f ? kMaxFloat : -kMaxFloat;
    std::string tag = "overflow:";
    tag += key;
    warnOnce(tag, quoted(key) + " would overflow; it stays at the largest finite float");
  }
  SettingsStore::current().setFloat(key, sum);
  return sum;
}

bool SavedProgress::flush() {
  return SettingsStore::current().save();
}

// ---- named keys ----

bool SavedProgress::hasNick() {
  return has(SaveKeys::kNick);
}

std::string SavedProgress::nick() {
  return readString(SaveKeys::kNick);
}

// Flushes at once, unlike addCoins and the other adders, whose callers decide when to flush.
void SavedProgress::setNick(std::string_view name) {
  SettingsStore::current().setString(SaveKeys::kNick, name);
  flush();
}

std::string SavedProgress::ensureNick(engine::Rng& rng) {
  // Only a missing key triggers the draw: a stored empty nickname counts as present and is kept.
  if (!hasNick()) setNick("游客" + std::to_string(rng.range(1000, 9999)));
  return nick();
}

std::int32_t SavedProgress::levelCurrent() {
  return readInt(SaveKeys::kLevelCurrent);
}
float SavedProgress::levelCurrentSumScore() {
  return readFloat(SaveKeys::kLevelCurrentSumScore);
}
float SavedProgress::levelNextScore() {
  return readFloat(SaveKeys::kLevelNextScore);
}
float SavedProgress::levelSumScore() {
  return readFloat(SaveKeys::kLevelSumScore);
}
float SavedProgress::mapLevelSumScore(int map) {
  return readFloat(SaveKeys::mapLevelSumScore(map));
}
float SavedProgress::bestScore(int map, int mode) {
  return readFloat(SaveKeys::bestScore(map, mode));
}
float SavedProgress::bestPercent(int map, int mode) {
  return readFloat(SaveKeys::bestPercent(map, mode));
}
float SavedProgress::bestTeamPercent(int map, int mode) {
  return readFloat(SaveKeys::bestTeamPercent(map, mode));
}

std::int32_t SavedProgress::gameDoneCount() {
  return readInt(SaveKeys::kGameDoneCount);
}
std::int32_t SavedProgress::gameStartCount() {
  return readInt(SaveKeys::kGameStartCount);
}
std::int32_t SavedProgress::coins() {
  return readInt(SaveKeys::kCoins);
}
std::int32_t SavedProgress::addCoins(std::int32_t delta) {
  return addInt(SaveKeys::kCoins, delta);
}
std::int32_t SavedProgress::unlockKeys() {
  return readInt(SaveKeys::kUnlockKey);
}

std::int32_t SavedProgress::mainScrollerIndex() {
  return readInt(SaveKeys::kMainScrollerIndex);
}
std::int32_t SavedProgress::mainTextScrollerIndex() {
  return readInt(SaveKeys::kMainTextScrollerIndex);
}
std::int32_t SavedProgress::mapIndexSelect() {
  return readInt(SaveKeys::kMapIndexSelect);
}
std::int32_t SavedProgress::mapScrollerIndex() {
  return readInt(SaveKeys::kMapScrollerIndex);
}
std::int32_t SavedProgress::skinIndexSelect() {
  return readInt(SaveKeys::kSkinIndexSelect);
}
std::int32_t SavedProgress::skinScrollerIndex() {
  return readInt(SaveKeys::kSkinScrollerIndex);
}
// The default is -1 because skin indices start at 0, so 0 would already name a skin.
std::int32_t SavedProgress::selectSkinIndex() {
  return readInt(SaveKeys::kSelectSkinIndex, -1);
}

std::int32_t SavedProgress::mapUnlocked(int map) {
  return readInt(SaveKeys::mapUnlock(map));
}
std::int32_t SavedProgress::colourUnlocked(const engine::Color& colour) {
  return readInt(SaveKeys::colourUnlock(colour));
}
// The text is used as the key unchanged, so it must be spelled as SaveKeys::colourUnlock spells
// it: eight upper-case digits without "#", like the entries of kVideoColours.
std::int32_t SavedProgress::colourUnlocked(std::string_view hexKey) {
  return readInt(hexKey);
}
std::int32_t SavedProgress::skinOwned(int index) {
  return readInt(SaveKeys::skin(index));
}
std::int32_t SavedProgress::upgradeLevel(std::string_view goodsName) {
  return readInt(SaveKeys::upgradeLevel(goodsName));
}

// Tests presence only, so any stored value counts as an answer.
bool SavedProgress::hasRate() {
  return has(SaveKeys::kRate);
}
std::string SavedProgress::rate() {
  return readString(SaveKeys::kRate);
}
std::int32_t SavedProgress::rateLater() {
  return readInt(SaveKeys::kRateLater);
}

bool SavedProgress::hasLang() {
  return has(SaveKeys::kLang);
}
std::string SavedProgress::lang() {
  return readString(SaveKeys::kLang);
}
// Compares exactly, so "Overseas" gives "zh". Nothing is written here; storing the result is up to
// the caller.
std::string SavedProgress::langDefault(std::string_view channel) {
  return channel == "overseas" ? "en" : "zh";
}

}  // namespace frontend
