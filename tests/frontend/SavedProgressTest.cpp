/*
 * Checks the typed accessors over the saved settings: which key and type each one reads, what it
 * returns when the value is missing or odd, and how composed keys are spelled. A table ties keys
 * to accessors, and one test takes each row through a missing, a valid and a mistyped value. Other
 * tests put odd values straight into the store and compare what the accessor returns with what
 * stays stored. Warnings are counted in the log, since a bad value is to be reported once per
 * engine run. Key spellings matter because a renamed key would make players' existing values read
 * as missing.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/Random.h"
#include "frontend/SaveKeys.h"
#include "frontend/SavedProgress.h"
#include "tests/frontend/FrontendTestUtil.h"

using namespace engine;
using frontend::SavedProgress;
using frontend::SaveKeys;

namespace {

class SavedProgressTest : public frontendtest::FrontendTest {
 protected:
  void write(const std::string& key, const SettingValue& v) {
    // Relies on SettingType listing its values in the same order as the variant's alternatives. If
    // one order changed alone, the cast would pick the wrong case and std::get would throw.
    switch (static_cast<SettingType>(v.index())) {
      case SettingType::Int:
        store().setInt(key, std::get<std::int32_t>(v));
        break;
      case SettingType::Float:
        store().setFloat(key, std::get<float>(v));
        break;
      case SettingType::String:
        store().setString(key, std::get<std::string>(v));
        break;
    }
  }
  // A value of another type than the key keeps.
  static SettingValue wrongType(SettingType t) {
    // Each substitute looks convertible, an int 5 for a string or float and the text "5" for an
    // int, so an accessor that converted instead of returning its default would be caught.
    if (t == SettingType::String) return std::int32_t{5};
    if (t == SettingType::Int) return std::string("5");
    return std::int32_t{5};
  }
};

struct KeyRow {
  const char* key;
  SettingValue def;  // also gives the type
  // Wraps an accessor with its arguments filled in, so one loop can read all rows whatever their
  // types.
  std::function<SettingValue()> read;
  // Differs from the default, so an accessor that read some other, missing key could not pass.
  SettingValue sample;
};

// Gives the value the int32 type first, so that default, sample and result land in the same
// alternative of the variant and can compare equal.
SettingValue i32(std::int32_t v) {
  return v;
}

const std::vector<KeyRow>& keyTable() {
  using P = SavedProgress;
  // Keys are spelled out here instead of taken from SaveKeys, so a changed constant fails the test
  // and doesn't move along with it. SelectSkinIndex is the one row whose default is neither zero
  // nor empty: -1 keeps a missing choice apart from index 0.
  static const std::vector<KeyRow> rows = {
      {"nick", std::string(), [] { return SettingValue(P::nick()); }, std::string("游客1234")},
      {"rate", std::string(), [] { return SettingValue(P::rate()); }, std::string("never")},
      {"lang", std::string(), [] { return SettingValue(P::lang()); }, std::string("en")},
      {"levelCurrent", i32(0), [] { return i32(P::levelCurrent()); }, i32(4)},
      {"levelCurrentSumScore", 0.0f, [] { return SettingValue(P::levelCurrentSumScore()); }, 1423.5f},
      {"levelNextScore", 0.0f, [] { return SettingValue(P::levelNextScore()); }, 5700.0f},
      {"levelSumScore", 0.0f, [] { return SettingValue(P::levelSumScore()); }, 99.5f},
      {"3-levelSumScore", 0.0f, [] { return SettingValue(P::mapLevelSumScore(3)); }, 142.3f},
      {"0-bestScore-1", 0.0f, [] { return SettingValue(P::bestScore(0, 1)); }, 50.25f},
      {"2-bestPercent-2", 0.0f, [] { return SettingValue(P::bestPercent(2, 2)); }, 87.5f},
      {"1-bestTeamPercent-3", 0.0f, [] { return SettingValue(P::bestTeamPercent(1, 3)); }, 0.75f},
      {"gameDoneCount", i32(0), [] { return i32(P::gameDoneCount()); }, i32(12)},
      {"gameStartCount", i32(0), [] { return i32(P::gameStartCount()); }, i32(13)},
      {"Coins", i32(0), [] { return i32(P::coins()); }, i32(1500)},
      {"mainScrollerIndex", i32(0), [] { return i32(P::mainScrollerIndex()); }, i32(3)},
      {"mainTextScrollerIndex", i32(0), [] { return i32(P::mainTextScrollerIndex()); }, i32(2)},
      {"mapIndexSelect", i32(0), [] { return i32(P::mapIndexSelect()); }, i32(2)},
      {"mapScrollerIndex", i32(0), [] { return i32(P::mapScrollerIndex()); }, i32(1)},
      {"map0", i32(0), [] { return i32(P::mapUnlocked(0)); }, i32(1)},
      {"map3", i32(0), [] { return i32(P::mapUnlocked(3)); }, i32(1)},
      {"skinIndexSelect", i32(0), [] { return i32(P::skinIndexSelect()); }, i32(6)},
      {"skinScrollerIndex", i32(0), [] { return i32(P::skinScrollerIndex()); }, i32(5)},
      {"FF2D2DFF", i32(0), [] { return i32(P::colourUnlocked(Color::fromBytes(0xFF, 0x2D, 0x2D))); }, i32(1)},
      {"2291FFFF", i32(0), [] { return i32(P::colourUnlocked(std::string_view("2291FFFF"))); }, i32(1)},
      {"Skin12", i32(0), [] { return i32(P::skinOwned(12)); }, i32(1)},
      {"SelectSkinIndex", i32(-1), [] { return i32(P::selectSkinIndex()); }, i32(3)},
      {"UnLockKey", i32(0), [] { return i32(P::unlockKeys()); }, i32(2)},
      {"MagnetLevel", i32(0), [] { return i32(P::upgradeLevel("Magnet")); }, i32(4)},
      {"MoreTimeLevel", i32(0), [] { return i32(P::upgradeLevel("MoreTime")); }, i32(1)},
      {"rateLater", i32(0), [] { return i32(P::rateLater()); }, i32(7)},
  };
  return rows;
}

TEST_F(SavedProgressTest, EveryKeyReadsItsDefaultItsValueAndItsDefaultAgainUnderAnotherType) {
  for (const KeyRow& row : keyTable()) {
    SCOPED_TRACE(row.key);
    // Rows share one store that is not reset between them, so this holds only while no two rows
    // use the same key.
    EXPECT_EQ(row.read(), row.def) << "missing key";
    write(row.key, row.sample);
    EXPECT_EQ(row.read(), row.sample) << "the accessor reads this key with this type";

    const auto type = static_cast<SettingType>(row.def.index());
    write(row.key, wrongType(type));
    // Drops earlier lines, so the count below covers just the two reads that follow: both return
    // the default, but only one warns.
    Log::clear();
    EXPECT_EQ(row.read(), row.def) << "another type reads as the default";
    EXPECT_EQ(row.read(), row.def);
    EXPECT_EQ(logged(LogLevel::Warning, std::string("\"") + row.key + "\" holds a"), 1u) << "logged once";
    EXPECT_NE(store().entry(row.key)->type, type) << "reading leaves the stored value alone";
  }
  EXPECT_EQ(memory().saveCount(), 0u) << "reads never flush";
}

TEST_F(SavedProgressTest, ComposedKeysConcatenateDecimalsAndPieces) {
  // Numbers are joined in as plain decimals, sign included, so -1 and 10 give "-1-bestScore-10".
  // Colours become upper-case hex in the order red, green, blue, alpha: 0x22, 0x91, 0xFF without
  // an alpha gives 2291FFFF, and an alpha of 0x80 ends the key in 80. The old score keys carry one
  // number, placed last.
  const std::pair<std::string, std::string> cases[] = {
      {SaveKeys::bestScore(0, 1), "0-bestScore-1"},
      {SaveKeys::bestPercent(2, 2), "2-bestPercent-2"},
      {SaveKeys::bestTeamPercent(1, 3), "1-bestTeamPercent-3"},
      {SaveKeys::mapLevelSumScore(3), "3-levelSumScore"},
      {SaveKeys::bestScore(-1, 10), "-1-bestScore-10"},
      {SaveKeys::oldBestScore(0), "bestScore-0"},
      {SaveKeys::oldBestPercent(2), "bestPercent-2"},
      {SaveKeys::mapUnlock(2), "map2"},
      {SaveKeys::skin(12), "Skin12"},
      {SaveKeys::colourUnlock(Color::fromBytes(0x22, 0x91, 0xFF)), "2291FFFF"},
      {SaveKeys::colourUnlock(Color::fromBytes(0xD0, 0x69, 0x5A, 0x80)), "D0695A80"},
      {SaveKeys::upgradeLevel("Unmatched"), "UnmatchedLevel"},
  };
  for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
  EXPECT_EQ(SaveKeys::kCoins, "Coins");
  EXPECT_EQ(SaveKeys::kUnlockKey, "UnLockKey");
  EXPECT_EQ(SaveKeys::kSelectSkinIndex, "SelectSkinIndex");
}

TEST_F(SavedProgressTest, LanguageDefaultFollowsTheChannel) {
  EXPECT_EQ(SavedProgress::langDefault("overseas"), "en");
  EXPECT_EQ(SavedProgress::langDefault("huawei"), "zh");
  // An empty channel gets the same default as a named one that isn't overseas.
  EXPECT_EQ(SavedProgress::langDefault(""), "zh");
  // Asking for the default stores nothing, so the language still counts as not chosen.
  EXPECT_FALSE(SavedProgress::hasLang());
}

TEST_F(SavedProgressTest, FirstNicknameIsGuestWithFourDigitsAndFlushed) {
  Rng rng(7);
  const std::string nick = SavedProgress::ensureNick(rng);
  const std::string guest = "游客";
  // rfind with position 0 can match only at the very start, which makes it a prefix test.
  ASSERT_EQ(nick.rfind(guest, 0), 0u);
  // size() counts bytes, not characters, and substr cuts in the same unit, so the two agree for
  // the Chinese prefix.
  const std::string digits = nick.substr(guest.size());
  ASSERT_EQ(digits.size(), 4u);
  const int n = std::stoi(digits);
  EXPECT_GE(n, 1000);
  // The upper end is 9998; a draw of 9999 would fail here.
  EXPECT_LE(n, 9998);
  EXPECT_EQ(memory().saveCount(), 1u);
  ASSERT_EQ(memory().savedEntries().size(), 1u);
  EXPECT_EQ(memory().savedEntries()[0].key, "nick");

  EXPECT_EQ(SavedProgress::ensureNick(rng), nick) << "an existing nickname stays";
  SavedProgress::setNick("");
  EXPECT_EQ(SavedProgress::ensureNick(rng), "") << "an empty nickname is a nickname";
  // One save for the first nickname and one for setNick; an ensureNick that finds the key, even
  // with an empty value, adds none.
  EXPECT_EQ(memory().saveCount(), 2u);

  for (std::uint32_t seed = 1; seed < 300; ++seed) {
    // Without the delete ensureNick would return the stored nickname and draw nothing. On the
    // first pass that is the empty string, and substr past its end would throw.
    store().deleteKey("nick");
    Rng r(seed);
    const int k = std::stoi(SavedProgress::ensureNick(r).substr(guest.size()));
    ASSERT_TRUE(k >= 1000 && k <= 9998) << k;
  }
}

TEST_F(SavedProgressTest, ReadModifyWritesSaturateInsteadOfWrapping) {
  constexpr auto maxInt = std::numeric_limits<std::int32_t>::max();
  constexpr auto minInt = std::numeric_limits<std::int32_t>::min();
  constexpr float maxFloat = std::numeric_limits<float>::max();

  store().setInt("Coins", maxInt - 5);
  // maxInt - 5 + 10 would pass the limit by 5, so the sum stops at maxInt. The second add starts
  // at the limit and stays there, and the two share one warning.
  EXPECT_EQ(SavedProgress::addCoins(10), maxInt);
  EXPECT_EQ(SavedProgress::addCoins(10), maxInt);
  EXPECT_EQ(logged(LogLevel::Warning, "\"Coins\" cannot take"), 1u);
  // A balance held at the limit is an ordinary number afterwards: maxInt - maxInt = 0.
  EXPECT_EQ(SavedProgress::addCoins(-maxInt), 0);
  store().setInt("Coins", minInt + 1);
  // The lower end is held the same way: minInt + 1 - 100 stops at minInt.
  EXPECT_EQ(SavedProgress::addCoins(-100), minInt);

  store().setFloat("levelSumScore", maxFloat);
  // The largest float is about 3.4e38, so adding 1e38 would overflow to infinity; the result is
  // held at the largest float, both returned and stored.
  EXPECT_EQ(SavedProgress::addFloat("levelSumScore", 1e38f), maxFloat);
  EXPECT_EQ(store().getFloat("levelSumScore"), maxFloat);
  EXPECT_EQ(SavedProgress::addFloat("levelSumScore", -maxFloat), 0.0f);

  store().setFloat("levelSumScore", 5.0f);
  // A NaN sum would replace the score and spoil every later addition, so the old value is returned
  // and kept.
  EXPECT_EQ(SavedProgress::addFloat("levelSumScore", std::nanf("")), 5.0f);
  EXPECT_EQ(store().getFloat("levelSumScore"), 5.0f) << "a NaN is not added";
}

TEST_F(SavedProgressTest, NonFiniteFloatsReadAsDefaultOrNearestFiniteAndStayStored) {
  constexpr float maxFloat = std::numeric_limits<float>::max();
  store().setFloat("0-bestScore-0", std::nanf(""));
  store().setFloat("1-bestScore-0", std::numeric_limits<float>::infinity());
  store().setFloat("2-bestScore-0", -std::numeric_limits<float>::infinity());
  // Three rounds of reads, so that the counts below prove one warning per key and not one per
  // read.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(SavedProgress::bestScore(0, 0), 0.0f);
    EXPECT_EQ(SavedProgress::bestScore(1, 0), maxFloat);
    EXPECT_EQ(SavedProgress::bestScore(2, 0), -maxFloat);
  }
  EXPECT_EQ(logged(LogLevel::Warning, "\"0-bestScore-0\" holds NaN"), 1u);
  EXPECT_EQ(logged(LogLevel::Warning, "\"1-bestScore-0\" holds Infinity"), 1u);
  EXPECT_EQ(logged(LogLevel::Warning, "\"2-bestScore-0\" holds -Infinity"), 1u);
  // The replacement happens on reading; the stored values stay non-finite until something writes
  // the key.
  EXPECT_TRUE(std::isnan(store().getFloat("0-bestScore-0")));
  EXPECT_TRUE(std::isinf(store().getFloat("1-bestScore-0")));
}

TEST_F(SavedProgressTest, EachRunReportsABadValueAgain) {
  store().setString("levelCurrent", "x");
  SavedProgress::levelCurrent();
  {
    // The memory of reported keys starts afresh with this engine, while the stored string is still
    // seen. Its two reads add one warning, and the read after the block adds none because the
    // outer run has already reported the key: two in all.
    Engine next;  // a new run
    SavedProgress::levelCurrent();
    SavedProgress::levelCurrent();
  }
  SavedProgress::levelCurrent();
  EXPECT_EQ(logged(LogLevel::Warning, "\"levelCurrent\" holds a string"), 2u);
}

}  // namespace
