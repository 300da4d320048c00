// The app's sources build only into the executable, so the command is compiled into this test too.
#include "app/PrefsCommand.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/store/SqliteSettingsStore.h"
#include "tests/common/TempDir.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// What one command run left behind: its exit status and both output streams, kept apart so tests
// can demand that one of them stays empty.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

class PrefsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setConsole(false);
    Log::clear();
  }

  // Runs the command inside the test's own temporary folder. Each call passes nothing on in
  // memory, so whatever a later call sees must have come from disk.
  Outcome run(std::vector<std::string> args) {
    std::ostringstream out, err;
    int status = runPrefsCommand(args, tmp.path().string(), out, err);
    return {status, out.str(), err.str()};
  }

  // Parses every output line as a JSON document of its own. A line that is not valid JSON throws
  // and fails the test.
  std::vector<nlohmann::json> listed() {
    Outcome r = run({"list"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<nlohmann::json> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  TempDir tmp;
};

TEST_F(PrefsCommandTest, SetGetAndListRoundTripEachType) {
  struct Case {
    const char* key;
    const char* type;
    const char* input;
    const char* printed;  // what get prints and list's value holds, shortest form for floats
  };
  // Edge values on purpose: a leading plus on the largest 32-bit integer is dropped in print,
  // 1e-45 is the smallest positive float, and a whole float prints as 3 without a fraction. The
  // empty string must stay distinct from a missing key, and the last key holds quotes and a line
  // break.
  const Case cases[] = {
      {"coin", "int", "-42", "-42"},
      {"big", "int", "+2147483647", "2147483647"},
      {"levelCurrentSumScore", "float", "0.8", "0.8"},
      {"tiny", "float", "1e-45", "1e-45"},
      {"whole", "float", "3", "3"},
      {"nickname", "string", "游客 \"1234\"", "游客 \"1234\""},
      {"empty", "string", "", ""},
      {"key with \"quote\"\nand newline", "string", "x", "x"},
  };
  for (const Case& c : cases) {
    Outcome r = run({"set", c.key, c.type, c.input});
    EXPECT_EQ(r.status, 0) << c.key << ": " << r.err;
  }
  // A separate loop after all the writes, so a later set that damaged an earlier entry would show
  // up here.
  for (const Case& c : cases) {
    Outcome r = run({"get", c.key});
    EXPECT_EQ(r.status, 0) << c.key;
    EXPECT_EQ(r.out, std::string(c.printed) + "\n") << c.key;
  }

  auto lines = listed();
  // Equal counts show that the key with a line break was escaped and did not split its entry over
  // two lines.
  ASSERT_EQ(lines.size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Looks entries up by key, so this test does not depend on the order of the list.
    auto it = std::find_if(lines.begin(), lines.end(), [&](const auto& j) { return j["key"] == c.key; });
    ASSERT_NE(it, lines.end());
    EXPECT_EQ((*it)["type"], c.type);
    const auto& v = (*it)["value"];
    if (std::string(c.type) == "string") {
      EXPECT_EQ(v, c.printed);
    } else {
      ASSERT_TRUE(v.is_number());
      EXPECT_EQ(v.dump(), c.printed);  // numbers as JSON numbers, floats in their shortest form
    }
  }

  // The game reads what the command wrote, bit for bit.
  SqliteSettingsStore store(SqliteSettingsStore::fileIn(tmp.path()));
  EXPECT_EQ(store.getInt("coin"), -42);
  // Comparing bit patterns demands the exact float nearest to 0.8, where a tolerance would hide a
  // detour through rounded text.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat("levelCurrentSumScore")),
            std::bit_cast<std::uint32_t>(0.8f));
  EXPECT_EQ(store.getString("nickname"), "游客 \"1234\"");
}

TEST_F(PrefsCommandTest, ListShowsValuesTheGameWrote) {
  {
    // The inner scope closes the store before the command opens the same file.
    SqliteSettingsStore store(SqliteSettingsStore::fileIn(tmp.path()));
    store.setFloat("f", 10.4f);
    store.setFloat("inf", std::numeric_limits<float>::infinity());
    store.setString("lang", "zh");
    ASSERT_TRUE(store.save());
  }
  Outcome r = run({"list"});
  // Here the whole text is fixed, including field order and one object per line. 10.4f must print
  // as 10.4 and not as its longer double expansion, and infinity becomes a string because JSON has
  // no number for it.
  EXPECT_EQ(r.out,
            "{\"key\":\"f\",\"type\":\"float\",\"value\":10.4}\n"
            "{\"key\":\"inf\",\"type\":\"float\",\"value\":\"inf\"}\n"
            "{\"key\":\"lang\",\"type\":\"string\",\"value\":\"zh\"}\n");
}

TEST_F(PrefsCommandTest, DeleteRemovesAndSaves) {
  ASSERT_EQ(run({"set", "music", "int", "1"}).status, 0);
  EXPECT_EQ(run({"delete", "music"}).status, 0);
  Outcome missing = run({"get", "music"});
  // A missing key is status 1 with nothing on the output, which a script can tell from a stored
  // empty string: that gives status 0 and an empty line.
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  Outcome again = run({"delete", "music"});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("music"), std::string::npos);
  EXPECT_TRUE(listed().empty());
}

TEST_F(PrefsCommandTest, BadValuesAndUsageAreRejectedWithoutWriting) {
  struct Case {
    std::vector<std::string> args;
    const char* errorText;
  };
  // Covers text after the digits, one past the largest integer (2147483648), a fraction, empty
  // input, 1e50, which exceeds the float range, and a trailing blank. The later rows are wrong
  // types, wrong argument counts and an unknown command.
  const Case cases[] = {
      {{"set", "coin", "int", "abc"}, "not a 32-bit integer"},
      {{"set", "coin", "int", "12abc"}, "not a 32-bit integer"},
      {{"set", "coin", "int", "2147483648"}, "not a 32-bit integer"},
      {{"set", "coin", "int", "1.5"}, "not a 32-bit integer"},
      {{"set", "coin", "int", ""}, "not a 32-bit integer"},
      {{"set", "speed", "float", "fast"}, "not a number"},
      {{"set", "speed", "float", "1e50"}, "not a number"},
      {{"set", "speed", "float", "0.5 "}, "not a number"},
      {{"set", "coin", "bool", "1"}, "unknown type"},
      {{}, "usage:"},
      {{"list", "extra"}, "usage:"},
      {{"get"}, "usage:"},
      {{"set", "coin", "int"}, "usage:"},
      {{"remove", "coin"}, "usage:"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    Outcome r = run(c.args);
    // Status 2 marks a wrong call, as opposed to 1 for a key or store that could not be served.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.errorText), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // Checked once after all cases: a single rejected set that still wrote would leave an entry
  // here.
  EXPECT_TRUE(listed().empty());
}

TEST_F(PrefsCommandTest, ReportsADataFolderItCannotUse) {
  // The data folder path is taken by a plain file: nothing can be stored below it.
  fs::path blocked = tmp.path() / "blocked";
  writeFile(blocked, "x");
  std::ostringstream out, err;
  EXPECT_EQ(runPrefsCommand({"set", "coin", "int", "1"}, blocked.string(), out, err), 1);
  EXPECT_NE(err.str().find("cannot open"), std::string::npos) << err.str();
  // The file in the way must keep its content; the command may not replace it with a folder.
  EXPECT_EQ(readFile(blocked), "x");
}

TEST_F(PrefsCommandTest, ReadingCommandsReportADamagedStoreAndChangeNothing) {
  // Long enough to be more than a stub, and plainly no database, so opening it as a store has to
  // fail.
  const std::string damaged(3000, 'x');
  writeFile(tmp.path() / "settings.db", damaged);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"list"}, {"get", "coin"}}) {
    Outcome r = run(args);
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
    // Exactly one line break means one message, not the same trouble reported by several layers.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(tmp.path())) names.push_back(e.path().filename().string());
  // The folder must hold this one file and no other: reading may neither move the store aside nor
  // leave side files.
  EXPECT_EQ(names, std::vector<std::string>{"settings.db"});
  EXPECT_EQ(readFile(tmp.path() / "settings.db"), damaged);

  // Writing moves it aside, says so once, and starts a new store.
  Outcome set = run({"set", "coin", "int", "3"});
  EXPECT_EQ(set.status, 0);
  EXPECT_NE(set.err.find("was unusable"), std::string::npos) << set.err;
  EXPECT_EQ(std::count(set.err.begin(), set.err.end(), '\n'), 1) << set.err;
  // Reads back through a fresh run, so the new store must really be on disk.
  EXPECT_EQ(run({"get", "coin"}).out, "3\n");
}

TEST_F(PrefsCommandTest, ReadingAFolderThatDoesNotExistCreatesNothing) {
  // Calls the command directly because run() always uses the temporary folder, which exists.
  std::ostringstream out, err;
  const fs::path missing = tmp.path() / "not" / "yet";
  EXPECT_EQ(runPrefsCommand({"list"}, missing.string(), out, err), 0);
  // No store at all counts as an empty one: listing succeeds, while getting a key fails as for any
  // missing key, and neither prints an error.
  EXPECT_EQ(runPrefsCommand({"get", "coin"}, missing.string(), out, err), 1);
  EXPECT_EQ(err.str(), "");
  // Tests the upper folder, since creating even part of the path would be a change.
  EXPECT_FALSE(fs::exists(tmp.path() / "not"));
}

}  // namespace
}  // namespace engine
