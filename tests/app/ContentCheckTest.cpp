/*
 * Checks that the content check names the file at fault, the reason and the place searched. The
 * shipped data folder is copied to a temporary one, each case damages its own copy, and
 * DataFolders is pointed there before the check runs. That setting is global, so it is reset
 * around each test.
 */
#include "app/ContentCheck.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/DataFolders.h"
#include "tests/common/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFolders;

// Holds the real data folder as the source for copies, and the temporary folder they go to.
class ContentCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setConsole(false);
    // Clears any earlier override, so the folder read next is the default one.
    DataFolders::reset();
    source = DataFolders::resourceDir();
    // A fatal failure in SetUp skips the test body, so nothing is copied from an empty path.
    ASSERT_FALSE(source.empty());
    fs::copy(source, tmp.path() / "data", fs::copy_options::recursive);
    DataFolders::setResourceDir(tmp.path() / "data");
  }
  void TearDown() override { DataFolders::reset(); }

  fs::path source;
  TempDir tmp;
};

TEST_F(ContentCheckTest, NamesEachMissingOrBrokenFileAndWhereItLooked) {
  // The undamaged copy must pass, or the failures below could have another cause.
  EXPECT_TRUE(app::checkContent().empty()) << "the shipped content is complete";

  struct Case {
    const char* what;
    std::function<void(const fs::path&)> breakIt;
    const char* file;
    const char* reason;
  };
  const Case cases[] = {
      {"a map removed", [](const fs::path& d) { fs::remove(d / "maps" / "map2.json"); }, "maps/map2.json",
       "is missing"},
      {"no maps folder", [](const fs::path& d) { fs::remove_all(d / "maps"); }, "maps/map0.json",
       "is missing"},
      {"a map cut short", [](const fs::path& d) { writeFile(d / "maps" / "map1.json", "{\"name\": \"dow"); },
       "maps/map1.json", "is not valid JSON"},
      {"a map without spawns",
       [](const fs::path& d) { writeFile(d / "maps" / "map3.json", "{\"size\": [80, 80]}"); },
       "maps/map3.json", "is not a usable map"},
      {"a folder in a map's place",
       [](const fs::path& d) {
         // The name still exists afterwards but belongs to a folder, so a check for existence
         // alone would not notice.
         fs::remove(d / "maps" / "map0.json");
         fs::create_directory(d / "maps" / "map0.json");
       },
       "maps/map0.json", "is not a file"},
      {"no bot names", [](const fs::path& d) { fs::remove(d / "users.json"); }, "users.json", "is missing"},
      {"bot names not a list", [](const fs::path& d) { writeFile(d / "users.json", "{\"name\": 1}"); },
       "users.json", "is not a JSON array"},
      {"bot names without a usable entry",
       [](const fs::path& d) { writeFile(d / "users.json", "[{\"name\": {\"first\": 3}}]"); }, "users.json",
       "holds no entry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The description doubles as the folder name, so each one must be unique and valid as a path.
    const fs::path dir = tmp.path() / c.what;
    fs::copy(source, dir, fs::copy_options::recursive);
    c.breakIt(dir);
    DataFolders::setResourceDir(dir);
    const std::vector<std::string> problems = app::checkContent();
    ASSERT_FALSE(problems.empty());
    // Only the first problem is compared. Removing the whole maps folder affects several files,
    // and map0.json is expected first.
    const std::string& p = problems.front();
    // Searching backwards from position 0 can match only at the start, so the message must begin
    // with the file's name.
    EXPECT_EQ(p.rfind(c.file, 0), 0u) << p;
    EXPECT_NE(p.find(c.reason), std::string::npos) << p;
    EXPECT_NE(p.find((dir / c.file).string()), std::string::npos) << "says where it looked: " << p;
    const std::string text = app::contentErrorText(problems);
    EXPECT_NE(text.find(p), std::string::npos);
    // The full text must also mention this name besides the problem itself.
    EXPECT_NE(text.find("GOBBLE_DATA"), std::string::npos);
  }
}

}  // namespace
