/*
 * Checks which folder DataFolders answers for persistent data and for resources, and that a
 * relative name joined to such a folder cannot climb out of it. The choice is static state, so the
 * fixture resets it around the tests. The cases steer it with environment variables held by
 * ScopedEnv and with the two setters, the setter taking precedence, and then compare the answered
 * path, the folders on disk and the log.
 */
#include "engine/platform/DataFolders.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/common/TempDir.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

class DataFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setConsole(false);
    // The log is shared by the whole process, and the exact counts further down hold only if a
    // test starts with it empty.
    Log::clear();
    DataFolders::reset();
  }
  // An override may point into tmp, which does not outlive the fixture, so it must not stay behind
  // for the next test.
  void TearDown() override { DataFolders::reset(); }

  TempDir tmp;
};

TEST_F(DataFoldersTest, PersistentFolderFollowsXdgThenHomeAndIsCreated) {
  ScopedEnv home("HOME", (tmp.path() / "home").string());
  {
    ScopedEnv xdg("XDG_DATA_HOME", (tmp.path() / "xdg").string());
    EXPECT_EQ(DataFolders::persistentDir(), tmp.path() / "xdg" / "gobble");
    EXPECT_TRUE(fs::is_directory(tmp.path() / "xdg" / "gobble"));
  }
  {
    // There is no reset() between the blocks, so persistentDir() has to look at the environment
    // again; an answer cached from the first block would fail here.
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(DataFolders::persistentDir(), tmp.path() / "home" / ".local" / "share" / "gobble");
  }
  {
    // The variable must be absolute; a relative one would move with the working folder.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/share");
    EXPECT_EQ(DataFolders::persistentDir(), tmp.path() / "home" / ".local" / "share" / "gobble");
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "XDG_DATA_HOME"));
  }
  // Neither home nor the folders below it existed before, so asking for the folder has to create
  // the parents as well.
  EXPECT_TRUE(fs::is_directory(tmp.path() / "home" / ".local" / "share" / "gobble"));
}

TEST_F(DataFoldersTest, OverrideWinsAndCreationFailureIsLoggedOnce) {
  ScopedEnv xdg("XDG_DATA_HOME", (tmp.path() / "xdg").string());
  DataFolders::setPersistentDir(tmp.path() / "mine" / "deep");
  EXPECT_EQ(DataFolders::persistentDir(), tmp.path() / "mine" / "deep");
  EXPECT_TRUE(fs::is_directory(tmp.path() / "mine" / "deep"));
  // Only the folder that is answered may be created; the one that lost to the override must not
  // appear.
  EXPECT_FALSE(fs::exists(tmp.path() / "xdg"));

  // A regular file where a parent folder is needed makes the creation fail whatever rights the
  // user has. The path is answered all the same, and the second call must not log the failure
  // again.
  std::ofstream(tmp.path() / "blocker") << "x";
  DataFolders::setPersistentDir(tmp.path() / "blocker" / "data");
  EXPECT_EQ(DataFolders::persistentDir(), tmp.path() / "blocker" / "data");
  EXPECT_EQ(DataFolders::persistentDir(), tmp.path() / "blocker" / "data");
  EXPECT_EQ(Log::count(LogLevel::Error), 1u);

  // An empty path lifts the override, so XDG_DATA_HOME decides once more.
  DataFolders::setPersistentDir({});
  EXPECT_EQ(DataFolders::persistentDir(), tmp.path() / "xdg" / "gobble");
}

TEST_F(DataFoldersTest, JoinInsideAcceptsOnlyNamesBelowTheFolder) {
  const fs::path base = tmp.path();
  struct Row {
    std::string relative;
    std::optional<fs::path> expected;
  };
  // What counts is where the name ends up: a/../b goes down and back up and stays inside as b,
  // while a/../../x ends one level above base. The last row passes its length of 3 because the
  // string constructor would otherwise stop at the NUL; system calls would stop there too and open
  // "a".
  const Row table[] = {
      {"analytics.jsonl", base / "analytics.jsonl"},
      {"icons/app 1.png", base / "icons" / "app 1.png"},
      {"./a", base / "a"},
      {"a/../b", base / "b"},
      {"图标/商店.png", base / "图标" / "商店.png"},
      {"..", std::nullopt},
      {"../x", std::nullopt},
      {"a/../../x", std::nullopt},
      {"icons/../../../etc/passwd", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"", std::nullopt},
      {std::string("a\0b", 3), std::nullopt},
  };
  for (const Row& r : table) {
    SCOPED_TRACE(r.relative);
    // Clearing for each row makes the count below exact: one warning for a refusal, none for an
    // accepted name.
    Log::clear();
    EXPECT_EQ(DataFolders::joinInside(base, r.relative), r.expected);
    EXPECT_EQ(Log::count(LogLevel::Warning), r.expected ? 0u : 1u);
  }
}

TEST_F(DataFoldersTest, PersistentPathRefusesEscapes) {
  DataFolders::setPersistentDir(tmp.path());
  // No hostkit.json exists here, so the join must not depend on the file being present.
  EXPECT_EQ(DataFolders::persistentPath("hostkit.json"), tmp.path() / "hostkit.json");
  EXPECT_EQ(DataFolders::persistentPath("../hostkit.json"), std::nullopt);
}

TEST_F(DataFoldersTest, ResourceFolderFromSetterThenEnvironment) {
  fs::create_directories(tmp.path() / "env-data");
  ScopedEnv env("GOBBLE_DATA", (tmp.path() / "env-data").string());
  EXPECT_EQ(DataFolders::resourceDir(), tmp.path() / "env-data");
  EXPECT_EQ(DataFolders::resourcePath("My/lang"), tmp.path() / "env-data" / "My" / "lang");
  EXPECT_EQ(DataFolders::resourcePath("../secret"), std::nullopt);

  // GOBBLE_DATA is still set, so this shows the setter winning. "given" is not created, which
  // means the setter's folder is answered without a check that it exists.
  DataFolders::setResourceDir(tmp.path() / "given");
  EXPECT_EQ(DataFolders::resourceDir(), tmp.path() / "given");
}

TEST_F(DataFoldersTest, ResourceFolderOfABuildIsTheDataOfTheSourceTreeItWasBuiltFrom) {
  // A GOBBLE_DATA that is not a folder is reported and the search goes on.
  ScopedEnv env("GOBBLE_DATA", (tmp.path() / "missing").string());
  fs::path found = DataFolders::resourceDir();
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "GOBBLE_DATA"));
  // Stops the test here, because the lines below take the path apart.
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.filename(), "data");
  EXPECT_TRUE(fs::is_regular_file(found.parent_path() / "CMakeLists.txt"));
  // Runs only when the environment names the source tree. equivalent() compares the folders
  // themselves, so a symlink or another spelling of the same path passes.
  if (const char* source = std::getenv("GOBBLE_SOURCE_DIR")) {
    EXPECT_TRUE(fs::equivalent(found, fs::path(source) / "data"));
  }
}

TEST_F(DataFoldersTest, ResourceFolderIsLookedForInTheEnvironmentThenTheInstalledLayoutThenTheBuild) {
  ScopedEnv env("GOBBLE_DATA", (tmp.path() / "missing").string());
  // The installed and build places are relative to the running program, here the test binary,
  // whose path Linux gives through this link.
  const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path();
  // The list holds candidates in search order whether or not they exist, which is why the missing
  // folder still comes first.
  const std::vector<fs::path> places = DataFolders::resourceSearchPlaces();
  ASSERT_EQ(places.size(), 4u);
  EXPECT_EQ(places[0], tmp.path() / "missing");
  // With the program in /opt/g/bin this place is /opt/g/share/gobble; the path has to come with
  // its ".." already resolved.
  EXPECT_EQ(places[1], (exe / ".." / "share" / "gobble").lexically_normal()) << "bin/ beside share/gobble";
  EXPECT_EQ(places[2], exe / "data");
  EXPECT_EQ(places[3].filename(), "data");
  const std::string text = DataFolders::resourceSearchText();
  EXPECT_NE(text.find((tmp.path() / "missing").string() + " (GOBBLE_DATA)"), std::string::npos) << text;
  EXPECT_NE(text.find("(installed copy)"), std::string::npos) << text;

  DataFolders::setResourceDir(tmp.path() / "given");
  // A folder set by hand is the whole list, with no fallback after it.
  EXPECT_EQ(DataFolders::resourceSearchPlaces(), std::vector<fs::path>{tmp.path() / "given"});
}

}  // namespace
}  // namespace engine
