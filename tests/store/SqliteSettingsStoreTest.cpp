/*
 * Checks that the SQLite settings store keeps what was saved, whatever happens to its file. Most
 * tests write through one store object, let it close or tamper with the file, then open a second
 * object on the same path, because only that one has to read its values from disk. Unusable files
 * must be moved aside unchanged, with readable rows recovered only from the store's own damaged
 * files. Other tests make saving impossible for a while, open the store read-only, or kill a
 * saving process. The helpers at the top run raw SQL and find the files moved aside.
 */
#include "engine/store/SqliteSettingsStore.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "tests/common/TempDir.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Runs SQL on a file the way another program would.
void runSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // sqlite3_open creates a missing file but not a missing folder, so the folder must exist before
  // this is called.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied and the connection closed before the result is checked, because a
  // failing ASSERT_EQ returns from the function at once.
  std::string text = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << text;
}

// "settings.db.corrupt-YYYYMMDD-HHMMSS"
bool isAsideName(const std::string& name) {
  const std::string prefix = "settings.db.corrupt-";
  // The stamp is 8 digits, a dash and 6 digits, 15 characters in all. With the 20 characters of
  // the prefix a matching name is exactly 35 long, so anything appended to the stamp is refused.
  if (name.size() != prefix.size() + 15 || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = 0; i < 15; ++i) {
    char c = name[prefix.size() + i];
    // Position 8 must be the dash and every other position a digit. Only the shape is checked, not
    // whether the digits form a real date or time.
    if (i == 8 ? c != '-' : (c < '0' || c > '9')) return false;
  }
  return true;
}

// Matches on the ".corrupt-" part alone, so it also finds names that isAsideName would refuse. The
// order is whatever the file system gives, and a missing folder makes the iterator throw.
std::vector<fs::path> asideFiles(const fs::path& folder) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
  return out;
}

class SqliteSettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setConsole(false);
    Log::clear();
  }

  // A subfolder that does not exist at first. Tests can leave its creation to the store, delete
  // it, or put a plain file in its place without touching tmp itself.
  fs::path dir() const { return tmp.path() / "data"; }
  fs::path file() const { return dir() / "settings.db"; }

  TempDir tmp;
};

TEST_F(SqliteSettingsStoreTest, SavedValuesSurviveExactlyInANewStoreObject) {
  // Values that a detour through text or double could change. 16777217 is 2^24 + 1, which float
  // cannot hold, so the literal is already rounded to 16777216. The last NaN has its quiet bit
  // clear, and a conversion to double may set it.
  const float floats[] = {0.1f,
                          0.8f,
                          -0.0f,
                          16777217.0f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::bit_cast<float>(0x7fc00123u),  // a NaN with a payload
                          std::bit_cast<float>(0xffa00001u)};
  const std::int32_t ints[] = {0, -1, 1, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()};
  // The string with a nul inside needs its length of 10 given, since construction from a plain
  // literal would stop after "nul".
  const std::string strings[] = {"",
                                 "游客1234",
                                 "it's \"quoted\"",
                                 std::string("nul\0inside", 10),
                                 "\xff\xfe not UTF-8",
                                 "'); DROP TABLE settings; --"};
  // Keys are bound, never spliced into SQL: quotes and SQL in a key are just bytes.
  const std::string odd = "'; DELETE FROM settings; --\"键";
  {
    // The inner scope closes this store before the next one opens the file.
    SqliteSettingsStore store(file());
    ASSERT_TRUE(store.isOpen());
    for (std::size_t i = 0; i < std::size(floats); ++i) store.setFloat("f" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < std::size(ints); ++i) store.setInt("i" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < std::size(strings); ++i) store.setString("s" + std::to_string(i), strings[i]);
    store.setString(odd, "odd");
    store.setInt("", 5);
    ASSERT_TRUE(store.save());
  }
  SqliteSettingsStore store(file());
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(store.entry("f" + std::to_string(i)));
    // Compares bits because == is wrong here in both directions: -0.0 equals 0.0, and a NaN does
    // not equal itself.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat("f" + std::to_string(i), 42.0f)),
              std::bit_cast<std::uint32_t>(floats[i]));
  }
  for (std::size_t i = 0; i < std::size(ints); ++i)
    EXPECT_EQ(store.getInt("i" + std::to_string(i), 42), ints[i]);
  for (std::size_t i = 0; i < std::size(strings); ++i)
    EXPECT_EQ(store.getString("s" + std::to_string(i), "x"), strings[i]) << i;
  EXPECT_EQ(store.getString(odd), "odd");
  EXPECT_EQ(store.getInt(""), 5);
  // 11 floats, 5 ints, 6 strings and the 2 extra keys make 24 entries, so no key replaced another
  // and nothing was added.
  EXPECT_EQ(store.size(), std::size(floats) + std::size(ints) + std::size(strings) + 2);
  EXPECT_TRUE(asideFiles(dir()).empty());
}

TEST_F(SqliteSettingsStoreTest, OnlySavedWritesReachTheFile) {
  SqliteSettingsStore writer(file());
  writer.setInt("coin", 10);
  // The writer still holds its value only in memory, so a second store on the same path gets the
  // default.
  EXPECT_EQ(SqliteSettingsStore(file()).getInt("coin", -1), -1);
  ASSERT_TRUE(writer.save());
  writer.setInt("coin", 20);
  writer.setInt("extra", 1);
  // Opened after the unsaved writes, so it must see the state of the last save: 10, and no
  // "extra".
  SqliteSettingsStore reader(file());
  EXPECT_EQ(reader.getInt("coin"), 10);
  EXPECT_FALSE(reader.hasKey("extra"));
}

TEST_F(SqliteSettingsStoreTest, DeletesArePersisted) {
  {
    SqliteSettingsStore store(file());
    store.setInt("a", 1);
    store.setInt("b", 2);
    store.setString("c", "3");
    ASSERT_TRUE(store.save());
    EXPECT_TRUE(store.deleteKey("b"));
    ASSERT_TRUE(store.save());
  }
  {
    SqliteSettingsStore store(file());
    EXPECT_TRUE(store.hasKey("a"));
    EXPECT_FALSE(store.hasKey("b"));
    EXPECT_TRUE(store.hasKey("c"));
    // The save must apply the reset before the later write. In the wrong order "after" would be
    // wiped too, and without the reset "a" and "c" would come back.
    store.deleteAll();
    store.setInt("after", 1);  // written after the reset, in the same save
    ASSERT_TRUE(store.save());
  }
  SqliteSettingsStore store(file());
  ASSERT_EQ(store.size(), 1u);
  EXPECT_EQ(store.getInt("after"), 1);
}

// The temporary store is destroyed at the end of its statement, and that alone must write the
// pending value, as save is never called.
TEST_F(SqliteSettingsStoreTest, PendingWritesAreSavedWhenTheStoreCloses) {
  { SqliteSettingsStore(file()).setInt("level", 4); }
  EXPECT_EQ(SqliteSettingsStore(file()).getInt("level"), 4);
}

// One kind of file that the store cannot use as it is. make writes it at the store's path before
// the store is opened.
struct BadFile {
  const char* name;
  std::function<void(const fs::path&)> make;
  bool ours = false;  // a damaged file of this store, whose readable rows are kept
};

// Takes its paths and log set-up from the plain fixture and adds only the parameter.
class SqliteUnusableFileTest : public SqliteSettingsStoreTest,
                               public ::testing::WithParamInterface<BadFile> {};

TEST_P(SqliteUnusableFileTest, IsMovedAsideWithItsBytesAndAFreshStoreTakesOver) {
  fs::create_directories(dir());
  GetParam().make(file());
  // Read before the store is constructed, because opening it moves the file away.
  const std::string original = readFile(file());

  SqliteSettingsStore store(file());
  ASSERT_TRUE(store.isOpen());
  // The number of recovered rows depends on where the damage falls, so the test only asks that the
  // count matches the store and that each value is whole.
  if (GetParam().ours) {
    // What can still be read of a damaged file of ours is carried over, each value intact.
    EXPECT_EQ(store.size(), static_cast<std::size_t>(store.recoveredRows()));
    for (const SettingEntry& e : store.keys())
      EXPECT_EQ(e.value, SettingValue(std::string(100, 'v'))) << e.key;
  } else {
    EXPECT_EQ(store.size(), 0u) << "nothing is taken from a file that is not ours";
    EXPECT_EQ(store.recoveredRows(), 0);
  }
  auto aside = asideFiles(dir());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(store.movedAsidePath(), aside[0]);
  EXPECT_TRUE(isAsideName(aside[0].filename().string())) << aside[0];
  EXPECT_EQ(readFile(aside[0]), original);
  EXPECT_TRUE(Log::contains(LogLevel::Error, aside[0].string()));

  store.setString("lang", "zh");
  ASSERT_TRUE(store.save());
  // The replacement is a sound store, so opening it again moves nothing and the folder still holds
  // a single file set aside.
  SqliteSettingsStore again(file());
  EXPECT_EQ(again.getString("lang"), "zh");
  EXPECT_TRUE(again.movedAsidePath().empty());
  EXPECT_EQ(asideFiles(dir()).size(), 1u);
}

// Only TruncatedStore sets ours. For each of the other rows the new store must start empty, even
// if the old file held readable settings.
INSTANTIATE_TEST_SUITE_P(
    Files, SqliteUnusableFileTest,
    ::testing::Values(BadFile{"GarbageBytes",
                              [](const fs::path& p) {
                                // The pattern starts 0, 138, 25 and repeats every 251 bytes, so it
                                // is the same on every run and does not begin with SQLite's header
                                // text.
                                std::string bytes;
                                for (int i = 0; i < 5000; ++i)
                                  bytes.push_back(static_cast<char>((i * 7919) % 251));
                                writeFile(p, bytes);
                              }},
                      BadFile{"Text", [](const fs::path& p) { writeFile(p, "coin=10\nlang=zh\n"); }},
                      BadFile{"OtherProgramsSchema",
                              [](const fs::path& p) {
                                // A valid database, but with someone else's table; it must be kept
                                // aside rather than written into.
                                runSql(p,
                                       "CREATE TABLE users (id INTEGER PRIMARY KEY, name TEXT); INSERT INTO "
                                       "users VALUES (1, 'x');");
                              }},
                      BadFile{"SameTableWithoutOurMark",
                              [](const fs::path& p) {
                                // Table name and columns look right, but no application_id is set.
                                // The coin row must therefore not be taken over.
                                runSql(p,
                                       "CREATE TABLE settings (key TEXT PRIMARY KEY, type TEXT, value);"
                                       "INSERT INTO settings VALUES ('coin', 'int', 5);");
                              }},
                      BadFile{
                          "OurMarkWithATableOfAnotherShape",
                          [](const fs::path& p) {
                            runSql(
                                p,
                                "CREATE TABLE settings (k TEXT, v BLOB); PRAGMA application_id = 1195529044;"
                                "PRAGMA user_version = 1;");
                          }},
                      BadFile{"TruncatedStore",
                              [](const fs::path& p) {
                                {
                                  // The inner scope closes the store, so the file is complete
                                  // before it is read and cut.
                                  SqliteSettingsStore s(p);
                                  for (int i = 0; i < 2000; ++i)
                                    s.setString("key" + std::to_string(i), std::string(100, 'v'));
                                  s.save();
                                }
                                std::string bytes = readFile(p);
                                // The values alone take 200,000 bytes, so the remaining third
                                // still spans many pages: it has the start of the database but
                                // lacks pages that the start refers to.
                                bytes.resize(bytes.size() / 3);
                                writeFile(p, bytes);
                              },
                              true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SqliteSettingsStoreTest, ADamagedPageLosesOnlyItsOwnRows) {
  // A folder name with the characters a file URI must escape.
  const fs::path path = tmp.path() / "odd #1 ?%20" / "settings.db";
  // Holds what was written, so that each recovered row can be compared with its source.
  std::map<std::string, SettingValue> original;
  {
    SqliteSettingsStore store(path);
    for (int i = 0; i < 50; ++i) {
      const std::string key = "key" + std::to_string(100 + i);  // same length: file order is key order
      // Mixes types so that recovery is checked for both. The 33 strings of 300 characters take
      // 9,900 bytes, more than two pages of 4096, so the table has leaves before and after a
      // middle one.
      if (i % 3 == 0) {
        store.setInt(key, i * 1000);
        original[key] = SettingValue(i * 1000);
      } else {
        store.setString(key, std::string(300, static_cast<char>('a' + i % 26)));
        original[key] = SettingValue(std::string(300, static_cast<char>('a' + i % 26)));
      }
    }
    ASSERT_TRUE(store.save());
  }
  // Bit flips over the leaf page that holds key125, in the middle of the table: a leaf of an index
  // b-tree (a table without row ids) starts with the byte 10.
  std::string bytes = readFile(path);
  // SQLite's default page size; the search below only works if the store's file uses it.
  constexpr std::size_t kPage = 4096;
  std::size_t damaged = 0;
  // Starts at 1 because the first page holds the file header and the schema. That also leaves 0
  // free to mean that no page was found.
  for (std::size_t p = 1; p < bytes.size() / kPage && !damaged; ++p)
    if (bytes[p * kPage] == 10 && bytes.substr(p * kPage, kPage).find("key125") != std::string::npos)
      damaged = p;
  ASSERT_NE(damaged, 0u);
  // Every third byte is changed, starting with the page's type byte: 10 becomes 80, which is no
  // b-tree page type, so the page cannot be read as a leaf.
  for (std::size_t i = 0; i < kPage; i += 3) bytes[damaged * kPage + i] ^= static_cast<char>(0x5a);
  writeFile(path, bytes);

  SqliteSettingsStore store(path);
  ASSERT_TRUE(store.isOpen());
  ASSERT_FALSE(store.movedAsidePath().empty());
  EXPECT_EQ(readFile(store.movedAsidePath()), bytes) << "the damaged file is kept byte for byte";
  const int kept = store.recoveredRows();
  // More than half of the 50 rows must survive, which rules out a recovery that stops at the
  // damaged page. The upper bound proves that the damage really hit some rows.
  EXPECT_GT(kept, 25) << "only the damaged page's rows are lost";
  EXPECT_LT(kept, 50);
  EXPECT_EQ(store.size(), static_cast<std::size_t>(kept));
  // at throws for a key that was never written, so an invented row fails the test as well as a
  // changed value.
  for (const SettingEntry& e : store.keys()) EXPECT_EQ(e.value, original.at(e.key)) << e.key;
  // Rows on both sides of the damaged page are reached.
  EXPECT_TRUE(store.hasKey("key100"));
  EXPECT_TRUE(store.hasKey("key149"));
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "recovered " + std::to_string(kept) + " rows"));

  // They are in the new file at once, without waiting for a save.
  SqliteSettingsStore again(path);
  EXPECT_EQ(again.size(), static_cast<std::size_t>(kept));
  // The second open finds a sound file, so the rows count as ordinary entries and not as recovered
  // ones.
  EXPECT_EQ(again.recoveredRows(), 0);
  // key101 was written with i = 1, which is not a multiple of 3, so it holds 300 times 'a' + 1.
  EXPECT_EQ(again.getString("key101"), std::string(300, 'b'));
}

TEST_F(SqliteSettingsStoreTest, AReadOnlyStoreLeavesEveryFileAsItIs) {
  // Absent: an empty store, and no folder or file is made.
  {
    SqliteSettingsStore absent(file(), SqliteSettingsStore::Access::ReadOnly);
    EXPECT_EQ(absent.size(), 0u);
    // A missing file is an ordinary empty store; problem is filled only for a file that exists but
    // cannot be used, as further down.
    EXPECT_TRUE(absent.problem().empty());
  }
  EXPECT_FALSE(fs::exists(dir()));

  {
    SqliteSettingsStore store(file());
    store.setInt("coin", 5);
    ASSERT_TRUE(store.save());
  }
  {
    SqliteSettingsStore reader(file(), SqliteSettingsStore::Access::ReadOnly);
    EXPECT_EQ(reader.getInt("coin"), 5);
    // The write is accepted in memory, but save must refuse it, and the next store confirms that
    // the file still holds 5.
    reader.setInt("coin", 6);
    EXPECT_FALSE(reader.save());
  }
  SqliteSettingsStore check(file(), SqliteSettingsStore::Access::ReadOnly);
  EXPECT_EQ(check.getInt("coin"), 5);

  writeFile(file(), "not a database at all, just some text that is long enough to look like a header");
  const std::string damaged = readFile(file());
  SqliteSettingsStore reader(file(), SqliteSettingsStore::Access::ReadOnly);
  EXPECT_FALSE(reader.problem().empty());
  EXPECT_EQ(reader.size(), 0u);
  EXPECT_TRUE(asideFiles(dir()).empty());
  EXPECT_EQ(readFile(file()), damaged);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir())) names.push_back(e.path().filename().string());
  // SQLite would put a journal next to the database, so the listing must show the one file and
  // nothing else.
  EXPECT_EQ(names, std::vector<std::string>{"settings.db"}) << "no journal or new file beside it";
}

// The stamp in the name counts whole seconds, so two files found in quick succession would get the
// same name. The second must not overwrite the first, hence the check of both contents.
TEST_F(SqliteSettingsStoreTest, UnusableFilesFoundTwiceInOneSecondGetDistinctNames) {
  fs::create_directories(dir());
  writeFile(file(), "first");
  { SqliteSettingsStore store(file()); }
  writeFile(file(), "second");
  { SqliteSettingsStore store(file()); }
  auto aside = asideFiles(dir());
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents{readFile(aside[0]), readFile(aside[1])};
  // Sorted because the folder listing has no fixed order.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

// SQLite treats a file of zero bytes as an empty database, so there is nothing to rescue and the
// store can use it in place.
TEST_F(SqliteSettingsStoreTest, EmptyFileIsANewStoreNotACorruptOne) {
  fs::create_directories(dir());
  writeFile(file(), "");
  SqliteSettingsStore store(file());
  EXPECT_TRUE(store.isOpen());
  EXPECT_TRUE(asideFiles(dir()).empty());
  store.setInt("a", 1);
  EXPECT_TRUE(store.save());
}

TEST_F(SqliteSettingsStoreTest, AMalformedRowIsSkippedAndTheRestLoads) {
  {
    SqliteSettingsStore store(file());
    store.setInt("good", 1);
    store.setInt("bad", 2);
    ASSERT_TRUE(store.save());
  }
  // Changes only the value and leaves the row's type as int, so the two no longer agree. The
  // database itself stays valid, which is why one row is dropped and the file is not moved aside.
  runSql(file(), "UPDATE settings SET value = 'text' WHERE key = 'bad'");
  SqliteSettingsStore store(file());
  EXPECT_EQ(store.getInt("good"), 1);
  EXPECT_FALSE(store.hasKey("bad"));
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "'bad' skipped"));
  EXPECT_TRUE(asideFiles(dir()).empty());
}

// Works as root too: no permission is involved, the folder itself disappears behind a plain file.
TEST_F(SqliteSettingsStoreTest, FailedSaveKeepsValuesAndALaterSaveWritesThemAll) {
  SqliteSettingsStore store(file());
  store.setInt("a", 1);
  ASSERT_TRUE(store.save());
  store.setInt("b", 2);
  fs::remove_all(dir());
  // With a plain file at the folder's path, the store can neither find its database nor create the
  // folder again.
  writeFile(dir(), "a file where the folder was");

  // Clears earlier entries so that the error counted below comes from this failed save.
  Log::clear();
  EXPECT_FALSE(store.save());
  EXPECT_GT(Log::count(LogLevel::Error), 0u);
  EXPECT_EQ(store.getInt("a"), 1);
  EXPECT_EQ(store.getInt("b"), 2);
  EXPECT_TRUE(store.hasUnsavedChanges());
  EXPECT_FALSE(store.save());  // still impossible: still reported, still kept

  fs::remove(dir());
  // With the blocker gone the store has to recreate the folder and the file by itself.
  EXPECT_TRUE(store.save());
  SqliteSettingsStore reopened(file());
  EXPECT_EQ(reopened.getInt("a"), 1);  // saved before the loss, written again to the new file
  EXPECT_EQ(reopened.getInt("b"), 2);
}

TEST_F(SqliteSettingsStoreTest, FileRemovedWhileOpenIsWrittenAgainInFull) {
  SqliteSettingsStore store(file());
  store.setInt("a", 1);
  store.setString("b", "x");
  ASSERT_TRUE(store.save());
  // On POSIX systems a removed file stays writable through an open handle. A store that did not
  // notice the removal would save into a file that nobody can open again.
  fs::remove(file());
  store.setInt("c", 3);
  ASSERT_TRUE(store.save());
  SqliteSettingsStore reopened(file());
  // "a" and "b" were not changed since the first save, so writing only the pending "c" would lose
  // them.
  EXPECT_EQ(reopened.getInt("a"), 1);
  EXPECT_EQ(reopened.getString("b"), "x");
  EXPECT_EQ(reopened.getInt("c"), 3);
}

TEST_F(SqliteSettingsStoreTest, StoreThatCouldNotOpenMergesTheFileOnItsFirstSave) {
  {
    SqliteSettingsStore earlier(file());
    earlier.setInt("kept", 1);
    earlier.setInt("overwritten", 1);
    earlier.setInt("deleted", 1);
    ASSERT_TRUE(earlier.save());
  }
  // The store cannot reach its folder at start-up...
  fs::rename(dir(), tmp.path() / "away");
  writeFile(dir(), "blocker");
  SqliteSettingsStore store(file());
  // Construction does not fail; the store goes on in memory and tries the file again when saving.
  EXPECT_FALSE(store.isOpen());
  // The file holds 1 for this key and memory now holds 2, which shows below whose value wins the
  // merge.
  store.setInt("overwritten", 2);
  store.setInt("fresh", 3);
  store.deleteKey("deleted");  // unknown to memory yet: nothing to delete
  EXPECT_FALSE(store.save());
  // ...and reaches it later: the file's values join memory, memory's writes win.
  fs::remove(dir());
  fs::rename(tmp.path() / "away", dir());
  ASSERT_TRUE(store.save());
  EXPECT_EQ(store.getInt("kept"), 1);
  EXPECT_EQ(store.getInt("overwritten"), 2);
  EXPECT_EQ(store.getInt("fresh"), 3);
  SqliteSettingsStore reopened(file());
  EXPECT_EQ(reopened.getInt("kept"), 1);
  EXPECT_EQ(reopened.getInt("overwritten"), 2);
  EXPECT_EQ(reopened.getInt("fresh"), 3);
}

// A child process saves in a loop and is killed while a save is under way: as soon as its rollback
// journal appears, then a third and two thirds of a save's duration later, so the kill lands at
// different points of the save. Every save writes one generation to every key, so a torn save would
// mix generations.
TEST_F(SqliteSettingsStoreTest, KillDuringASaveLeavesTheLastCompleteSave) {
  using Clock = std::chrono::steady_clock;
  // Enough rows to give each save some length, and to make a mix of two generations visible.
  constexpr int kKeys = 300;
  // SQLite keeps its rollback journal beside the database under this name while a transaction is
  // writing, so its presence marks a save under way.
  const fs::path journal = file().string() + "-journal";
  // Carried over the rounds to check that each child continues from the file the killed one left
  // behind.
  std::int32_t lastReported = 0;
  for (int third = 0; third < 3; ++third) {
    SCOPED_TRACE(third);
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must never return into gtest. It leaves only through a signal or _exit, which
    // skips destructors and exit handlers, so the parent's temporary folder is not cleaned up by
    // the child.
    if (child == 0) {
      close(pipefd[0]);
      SqliteSettingsStore store(file());
      // Continues after the generation on disk: with no file yet k0 reads as 0 and the first save
      // writes 1.
      for (std::int32_t gen = store.getInt("k0") + 1;; ++gen) {
        for (int k = 0; k < kKeys; ++k) store.setInt("k" + std::to_string(k), gen);
        if (!store.save()) _exit(3);
        // Reported only after save has returned, so any generation the parent reads must already
        // be in the file.
        if (write(pipefd[1], &gen, sizeof gen) != sizeof gen) _exit(4);
      }
    }
    // The parent gives up its write end so that read returns 0 if the child dies, instead of
    // waiting for ever.
    close(pipefd[1]);
    std::int32_t reported = 0;
    ASSERT_EQ(read(pipefd[0], &reported, sizeof reported), sizeof reported);
    Clock::time_point first = Clock::now();
    ASSERT_EQ(read(pipefd[0], &reported, sizeof reported), sizeof reported);
    // The time between two reports is roughly one round of writing all keys and saving them, and
    // serves as the unit for the delay below.
    Clock::duration period = Clock::now() - first;
    // Caught mid-transaction; the bound only guards against a child that stopped saving.
    bool midSave = false;
    for (auto until = Clock::now() + std::chrono::seconds(2); !midSave && Clock::now() < until;)
      midSave = fs::exists(journal);
    // Spins for 0, one third or two thirds of the period: with a period of 9 ms that is 0, 3 or 6
    // ms after the journal was seen.
    for (auto until = Clock::now() + period * third / 3; Clock::now() < until;) {
    }
    // SIGKILL cannot be caught, so the child's store gets no chance to finish or to save on
    // closing.
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so that its file locks are released before the store
    // is opened here.
    waitpid(child, &status, 0);
    close(pipefd[0]);
    EXPECT_TRUE(midSave);
    // Fails if the child had already left through _exit after a failed save or write.
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_GT(reported, lastReported);
    lastReported = reported;

    SqliteSettingsStore store(file());
    ASSERT_EQ(store.size(), static_cast<std::size_t>(kKeys));
    std::int32_t gen = store.getInt("k0");
    // May be higher than the reported number, since the child goes on saving after the second
    // report was read. It must not be lower, as that would lose a finished save.
    EXPECT_GE(gen, reported);
    for (int k = 0; k < kKeys; ++k) ASSERT_EQ(store.getInt("k" + std::to_string(k)), gen) << k;
  }
  EXPECT_TRUE(asideFiles(dir()).empty());
}

TEST_F(SqliteSettingsStoreTest, DefaultDataDirFollowsXdgThenHome) {
  ScopedEnv home("HOME", (tmp.path() / "home").string());
  {
    ScopedEnv xdg("XDG_DATA_HOME", (tmp.path() / "xdg").string());
    EXPECT_EQ(SqliteSettingsStore::defaultDataDir(), tmp.path() / "xdg" / "gobble");
    EXPECT_EQ(SqliteSettingsStore::fileIn({}), tmp.path() / "xdg" / "gobble" / "settings.db");
  }
  {
    // nullopt removes the variable, so the path must be built from HOME.
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(SqliteSettingsStore::defaultDataDir(), tmp.path() / "home" / ".local" / "share" / "gobble");
  }
  {
    // The XDG rules allow only absolute paths, so a relative one is ignored with a warning and
    // HOME is used.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/share");
    EXPECT_EQ(SqliteSettingsStore::defaultDataDir(), tmp.path() / "home" / ".local" / "share" / "gobble");
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "XDG_DATA_HOME"));
  }
  // A folder given by the caller is used as it is, without the application's subfolder.
  EXPECT_EQ(SqliteSettingsStore::fileIn(tmp.path() / "given"), tmp.path() / "given" / "settings.db");
}

TEST_F(SqliteSettingsStoreTest, MissingFoldersAreCreated) {
  // Both "a" and "b" are missing, so creating only the last folder would not be enough.
  fs::path deep = tmp.path() / "a" / "b" / "settings.db";
  SqliteSettingsStore store(deep);
  store.setInt("x", 1);
  ASSERT_TRUE(store.save());
  EXPECT_TRUE(fs::is_regular_file(deep));
}

}  // namespace
}  // namespace engine
