/*
 * Checks the settings contract that callers rely on, whichever backend holds the values. The
 * parameterised tests build a fresh store in a temporary folder for each backend and exercise
 * typed reads, replacement, deletion and listing in memory. The remaining tests cover what is
 * particular to the memory store, namely its saved copy and simulated save failures, and how the
 * process-wide current store is swapped and handed back.
 */
#include "engine/store/SettingsStore.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SqliteSettingsStore.h"
#include "tests/common/TempDir.h"

namespace engine {
namespace {

// The in-memory contract holds for both backends alike.
struct Backend {
  // Becomes the last part of the test's name, so it may hold only characters that gtest accepts
  // there.
  const char* name;
  // Gets the temporary folder so that a file backend can keep its file in it; the memory backend
  // ignores it.
  std::function<std::unique_ptr<SettingsStore>(const TempDir&)> make;
};

class SettingsStoreContract : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    Log::setConsole(false);
    Log::clear();
    store = GetParam().make(tmp);
  }

  // Declared before store, so it is destroyed after it and a store that writes on closing still
  // has its folder.
  TempDir tmp;
  std::unique_ptr<SettingsStore> store;
};

TEST_P(SettingsStoreContract, MissingKeysAndOtherTypesReadAsTheDefault) {
  store->setInt("i", 7);
  store->setFloat("f", 2.5f);
  store->setString("s", "zh");

  // One key with the result each typed getter must give. Only the getter of the stored type sees
  // the value: "f" holds 2.5, yet getInt returns its default -1 rather than a converted 2.
  struct Read {
    const char* key;
    std::int32_t asInt;
    float asFloat;
    std::string asString;
  };
  // Defaults passed below: int -1, float -1.5, string "def".
  const Read reads[] = {
      {"i", 7, -1.5f, "def"},
      {"f", -1, 2.5f, "def"},
      {"s", -1, -1.5f, "zh"},
      {"missing", -1, -1.5f, "def"},
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(r.key);
    EXPECT_EQ(store->getInt(r.key, -1), r.asInt);
    EXPECT_EQ(store->getFloat(r.key, -1.5f), r.asFloat);
    EXPECT_EQ(store->getString(r.key, "def"), r.asString);
  }
  // Without a default the reader gets 0, 0 and "".
  EXPECT_EQ(store->getInt("missing"), 0);
  EXPECT_EQ(store->getFloat("missing"), 0.0f);
  EXPECT_EQ(store->getString("missing"), "");
}

TEST_P(SettingsStoreContract, WritesAreVisibleAtOnceAndReplaceTheType) {
  EXPECT_FALSE(store->hasKey("lang"));
  store->setString("lang", "en");
  EXPECT_TRUE(store->hasKey("lang"));
  EXPECT_EQ(store->getString("lang"), "en");
  EXPECT_TRUE(store->hasUnsavedChanges());

  store->setInt("lang", 3);
  EXPECT_EQ(store->getInt("lang"), 3);
  // The string "en" is gone rather than hidden: a key has one type at a time, so the string reader
  // falls back to its default.
  EXPECT_EQ(store->getString("lang", "none"), "none");
  auto e = store->entry("lang");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->type, SettingType::Int);
}

TEST_P(SettingsStoreContract, DeleteKeyAndDeleteAll) {
  store->setInt("a", 1);
  store->setInt("b", 2);
  store->setInt("c", 3);
  EXPECT_TRUE(store->deleteKey("b"));
  // The result tells whether the key existed, so a second delete reports false.
  EXPECT_FALSE(store->deleteKey("b"));
  EXPECT_FALSE(store->hasKey("b"));
  EXPECT_EQ(store->getInt("b", 9), 9);
  EXPECT_EQ(store->size(), 2u);

  store->deleteAll();
  EXPECT_EQ(store->size(), 0u);
  EXPECT_FALSE(store->hasKey("a"));
  store->setInt("a", 5);  // the store goes on after a reset
  EXPECT_EQ(store->getInt("a"), 5);
  EXPECT_TRUE(store->save());
  EXPECT_FALSE(store->hasUnsavedChanges());
}

TEST_P(SettingsStoreContract, KeysListsEveryEntryInKeyOrder) {
  // Written in the order b, a, c, so a list in insertion order would fail.
  store->setString("b", "x");
  store->setFloat("a", 0.5f);
  store->setInt("c", -3);
  auto list = store->keys();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].key, "a");
  EXPECT_EQ(list[0].type, SettingType::Float);
  EXPECT_EQ(std::get<float>(list[0].value), 0.5f);
  EXPECT_EQ(list[1].key, "b");
  EXPECT_EQ(list[1].type, SettingType::String);
  EXPECT_EQ(std::get<std::string>(list[1].value), "x");
  EXPECT_EQ(list[2].key, "c");
  EXPECT_EQ(list[2].type, SettingType::Int);
  EXPECT_EQ(std::get<std::int32_t>(list[2].value), -3);
}

INSTANTIATE_TEST_SUITE_P(
    Backends, SettingsStoreContract,
    ::testing::Values(Backend{"Memory",
                              [](const TempDir&) { return std::make_unique<MemorySettingsStore>(); }},
                      Backend{"Sqlite",
                              [](const TempDir& dir) {
                                return std::make_unique<SqliteSettingsStore>(dir.path() / "settings.db");
                              }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(MemorySettingsStoreTest, SaveCopiesTheTableAndAFailingSaveKeepsItPending) {
  MemorySettingsStore store;
  Log::setConsole(false);
  store.setInt("coin", 10);
  EXPECT_TRUE(store.savedEntries().empty());
  EXPECT_TRUE(store.save());
  store.setInt("coin", 20);
  store.setFailSaves(true);
  EXPECT_FALSE(store.save());
  EXPECT_TRUE(store.hasUnsavedChanges());
  // The failed save left the earlier copy alone: it still holds 10 while memory holds 20.
  ASSERT_EQ(store.savedEntries().size(), 1u);
  EXPECT_EQ(std::get<std::int32_t>(store.savedEntries()[0].value), 10);
  store.setFailSaves(false);
  EXPECT_TRUE(store.save());
  EXPECT_EQ(std::get<std::int32_t>(store.savedEntries()[0].value), 20);
  // save was called three times, but the failed call is not counted.
  EXPECT_EQ(store.saveCount(), 2u);
}

TEST(SettingsStoreCurrentTest, FallsBackToMemoryAndIsReplaceable) {
  Log::setConsole(false);
  // setCurrent hands back ownership of the store it replaces. It is kept here so that the end of
  // the test can restore it for later tests.
  auto previous = SettingsStore::setCurrent(nullptr);
  SettingsStore& fallback = SettingsStore::current();
  EXPECT_NE(dynamic_cast<MemorySettingsStore*>(&fallback), nullptr);

  auto mine = std::make_unique<MemorySettingsStore>();
  MemorySettingsStore* raw = mine.get();
  SettingsStore::setCurrent(std::move(mine));
  // Stores 0 and reads it below with default 1, so a missing key cannot pass for the stored value.
  SettingsStore::current().setInt("music", 0);
  EXPECT_EQ(&SettingsStore::current(), raw);
  EXPECT_EQ(raw->getInt("music", 1), 0);

  auto back = SettingsStore::setCurrent(std::move(previous));
  // back now owns the store, so raw is still valid for this comparison.
  EXPECT_EQ(back.get(), raw);
}

}  // namespace
}  // namespace engine
