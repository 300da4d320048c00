/*
 * Tests the player profile, a cache of plain fields over the engine's settings store. The first
 * load creates missing keys with their defaults, and an accepted write goes to the store, is
 * saved, and then reloads the whole cache. One profile is shared through a static instance, which
 * outlasts scene loads and is cleared with the engine. Stored values that are out of range or of
 * the wrong type are read by fixed rules, named in one warning and left in the store as they were.
 */
#include "arena/ProfileManager.h"

#include <string>

#include "ArenaBaseFixture.h"

namespace {

using arena::ProfileManager;

class ProfileManagerTest : public arenabase::ArenaBaseTest {
 protected:
  // The fields are filled as soon as the component is added, with no frame in between. Whatever
  // the first load should meet has to be in the store before this call.
  ProfileManager* makeProfile() {
    return engine::GameObject::create("Profile")->addComponent<ProfileManager>();
  }
};

TEST_F(ProfileManagerTest, FirstLoadCreatesEveryKeyWithItsDefaultWithoutSaving) {
  ProfileManager* p = makeProfile();
  ASSERT_EQ(ProfileManager::instance, p);
  EXPECT_TRUE(p->music);
  EXPECT_TRUE(p->vibrate);
  for (int v :
       {p->coin, p->diamond, p->bestScore, p->snakeInitialLevel, p->snakeSpeedLevel, p->snakeMagnetLevel})
    EXPECT_EQ(v, 1);
  EXPECT_EQ(p->currentskin, "Normal_1");
  for (int i = 0; i < ProfileManager::kAchievementCount; ++i) {
    EXPECT_FALSE(p->achievementUnlocked[i]);
    EXPECT_FALSE(p->rewardCollection[i]);
    // Compares the typed value, not just what it reads as: a default stored as the float 0 would
    // fail here.
    EXPECT_EQ(store().entry("achievementUnlocked_" + std::to_string(i))->value, engine::SettingValue(0));
    EXPECT_EQ(store().entry("rewardCollection_" + std::to_string(i))->value, engine::SettingValue(0));
  }
  for (const char* key : {"music", "vibrate", "diamond", "coin", "bestScore", "snakeInitialLevel",
                          "snakeSpeedLevel", "snakeMagnetLevel"})
    EXPECT_EQ(store().entry(key)->value, engine::SettingValue(1)) << key;
  EXPECT_EQ(store().getString("currentskin"), "Normal_1");
  // Eight int keys, currentskin and two families of 15 flags: 8 + 1 + 30 = 39.
  EXPECT_EQ(store().size(), 39u);  // exactly the arena's key set
  EXPECT_FALSE(store().hasKey("achievementUnlocked_15"));
  EXPECT_EQ(store().saveCount(), 0u);
  EXPECT_TRUE(store().hasUnsavedChanges());
}

TEST_F(ProfileManagerTest, OnlyAStoredOneReadsAsOn) {
  struct Case {
    int stored;
    bool on;
  };
  // A flag is on only when it equals 1, which is not the same as being non-zero: 2 and -1 both
  // read as off.
  for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
    store().setInt("music", c.stored);
    store().setInt("achievementUnlocked_4", c.stored);
    ProfileManager* p = makeProfile();
    EXPECT_EQ(p->music, c.on) << c.stored;
    EXPECT_EQ(p->achievementUnlocked[4], c.on) << c.stored;
    EXPECT_EQ(store().getInt("music"), c.stored);  // the stored value is kept as it is
    // Without a new engine this case's profile would still be the instance, and the next
    // makeProfile() would return a copy that destroys itself.
    freshEngine();
  }
  EXPECT_TRUE(engine::Log::contains(engine::LogLevel::Warning, "\"music\""));
}

TEST_F(ProfileManagerTest, SetIntProfileSavesAndReloads) {
  ProfileManager* p = makeProfile();
  p->SetIntProfile("coin", 500);
  EXPECT_EQ(p->coin, 500);
  EXPECT_EQ(store().saveCount(), 1u);
  EXPECT_FALSE(store().hasUnsavedChanges());  // the first load's defaults went with the save
  bool saved = false;
  // Looks through the saved entries, not the live ones, to show that 500 was in the store before
  // the save and not written after it.
  for (const auto& entry : store().savedEntries())
    if (entry.key == "coin") saved = entry.value == engine::SettingValue(500);
  EXPECT_TRUE(saved);

  // A change made behind the cache's back shows after the next write's reload.
  store().setInt("diamond", 42);
  p->SetIntProfile("bestScore", 9);
  EXPECT_EQ(p->diamond, 42);
  EXPECT_EQ(p->bestScore, 9);
}

TEST_F(ProfileManagerTest, WritesToMissingKeysStoreTheDefault) {
  ProfileManager* p = makeProfile();
  // Writing to a key the store lacks creates it with its default and drops the value passed in: 77
  // ends up as 1, "Gold" as "Normal_1", and an achievement flag of true as 0.
  p->SetIntProfile("noSuchKey", 77);
  EXPECT_EQ(store().getInt("noSuchKey"), 1);
  p->SetStringProfile("noSkinKey", "Gold");
  EXPECT_EQ(store().getString("noSkinKey"), "Normal_1");
  p->SetStringProfile("currentskin", "Gold");
  EXPECT_EQ(p->currentskin, "Gold");
  p->SetAchievementUnlocked("noFamily", 2, true);
  // The fallback of -1 tells a stored 0 from a key that is absent.
  EXPECT_EQ(store().getInt("noFamily_2", -1), 0);
}

TEST_F(ProfileManagerTest, AchievementWritesTouchOnlyTheirFamilyAndIndex) {
  // Switches the other family on at the same index, so that the write of false further down would
  // show if it reached the wrong family.
  store().setInt("achievementUnlocked_3", 1);
  ProfileManager* p = makeProfile();
  p->SetAchievementUnlocked("rewardCollection", 3, true);
  EXPECT_EQ(store().getInt("rewardCollection_3"), 1);
  EXPECT_TRUE(p->rewardCollection[3]);
  EXPECT_TRUE(p->achievementUnlocked[3]);
  EXPECT_FALSE(p->rewardCollection[2]);
  p->SetAchievementUnlocked("rewardCollection", 3, false);
  EXPECT_FALSE(p->rewardCollection[3]);

  const std::size_t saves = store().saveCount();
  // Valid indexes run from 0 to 14, so -1 and 15 are the nearest ones outside. A refused index
  // creates no key and causes no save.
  for (int bad : {-1, 15, 1000}) {
    p->SetAchievementUnlocked("achievementUnlocked", bad, true);
    EXPECT_FALSE(store().hasKey("achievementUnlocked_" + std::to_string(bad)));
  }
  EXPECT_EQ(store().saveCount(), saves);
  EXPECT_TRUE(engine::Log::contains(engine::LogLevel::Error, "index 15"));
}

TEST_F(ProfileManagerTest, ALaterProfileDestroysItselfAndTheFirstSurvivesSceneLoads) {
  ProfileManager* first = makeProfile();
  first->SetIntProfile("coin", 300);
  e->scenes().addScene("next", [] {});
  e->scenes().loadNow("next");
  ASSERT_EQ(ProfileManager::instance, first);
  engine::GameObject* second = engine::GameObject::create("Profile2");
  second->addComponent<ProfileManager>();
  // The second profile is not gone the moment it is added; its removal needs this frame before
  // find() can miss it.
  frames(1);
  EXPECT_EQ(ProfileManager::instance, first);
  EXPECT_EQ(engine::GameObject::find("Profile2"), nullptr);
  EXPECT_EQ(first->coin, 300);
  freshEngine();
  EXPECT_EQ(ProfileManager::instance, nullptr);  // a fresh engine starts clean
}

TEST_F(ProfileManagerTest, BadStoredValuesAreKeptAndNamedOnce) {
  store().setInt("coin", -50);
  store().setInt("snakeSpeedLevel", -3);
  ProfileManager* p = makeProfile();
  // Negative numbers are not clamped: the cache shows them just as they are stored.
  EXPECT_EQ(p->coin, -50);
  EXPECT_EQ(p->snakeSpeedLevel, -3);
  // With the first load, the two reloads make three readings of the same -50, yet only one warning
  // may name it.
  p->SetIntProfile("diamond", 5);  // reloads the cache
  p->SetIntProfile("diamond", 6);
  std::size_t coinWarnings = 0;
  for (const auto& entry : engine::Log::entries())
    if (entry.level == engine::LogLevel::Warning && entry.text.find("\"coin\"") != std::string::npos)
      ++coinWarnings;
  EXPECT_EQ(coinWarnings, 1u);
  EXPECT_TRUE(engine::Log::contains(engine::LogLevel::Warning, "\"snakeSpeedLevel\""));
  EXPECT_EQ(store().getInt("coin"), -50);
}

// A value stored with another type than the profile reads: it reads as 0 (or empty), is named once
// with its type however often the profile reloads, and stays in the store as it was.
TEST_F(ProfileManagerTest, WrongTypedValuesReadAsNothingAreNamedOnceAndKept) {
  struct Case {
    const char* key;
    engine::SettingValue value;
    // A piece of the expected warning, searched for inside the whole text, so a case may leave out
    // the end of the message.
    const char* says;
  };
  const Case cases[] = {
      {"coin", 500.0f, "\"coin\": stored as a float, not an int; reads as 0"},
      {"music", std::string("on"), "\"music\": stored as a string, not an int; reads as 0"},
      {"snakeSpeedLevel", 4.0f,
       "\"snakeSpeedLevel\": stored as a float, not an int; reads as 0; the snake plays it as 0"},
      {"achievementUnlocked_2", 1.0f, "\"achievementUnlocked_2\": stored as a float"},
      {"currentskin", 3, "\"currentskin\": not stored as a string; reads as empty"},
  };
  for (const Case& c : cases) {
    // The order matters: the engine is replaced first, then the log and the store are emptied, so
    // neither messages nor keys of the previous case can change this one's count.
    freshEngine();
    engine::Log::clear();
    store().deleteAll();
    // The value holds exactly one of the three types, so one setter runs. Going through that
    // type's own setter is what puts the wrong type under the key.
    if (auto* f = std::get_if<float>(&c.value)) store().setFloat(c.key, *f);
    if (auto* i = std::get_if<std::int32_t>(&c.value)) store().setInt(c.key, *i);
    if (auto* t = std::get_if<std::string>(&c.value)) store().setString(c.key, *t);
    ProfileManager* p = makeProfile();
    EXPECT_TRUE(p->storedAsOtherType(c.key)) << c.key;
    // False both for a key stored with the right type and for one that is not in the store at all.
    EXPECT_FALSE(p->storedAsOtherType("diamond"));
    EXPECT_FALSE(p->storedAsOtherType("noSuchKey"));
    p->SetIntProfile("diamond", 5);
    p->SetIntProfile("diamond", 6);
    std::size_t named = 0;
    for (const auto& entry : engine::Log::entries())
      if (entry.level == engine::LogLevel::Warning && entry.text.find(c.says) != std::string::npos) ++named;
    EXPECT_EQ(named, 1u) << c.key;
    EXPECT_EQ(store().entry(c.key)->value, c.value) << c.key;
    const std::string key = c.key;
    // There is no conversion between types: the float 500 reads as 0, not 500, and the string "on"
    // leaves the flag off.
    if (key == "coin") {
      EXPECT_EQ(p->coin, 0);
    } else if (key == "music") {
      EXPECT_FALSE(p->music);
    } else if (key == "currentskin") {
      EXPECT_EQ(p->currentskin, "");
    }
  }
}

}  // namespace
