/*
 * Drives the analytics client and checks what it leaves on disk by reading analytics.jsonl back
 * from a temporary data folder, one JSON object per line. The data folder and the log are state
 * shared by the whole process, so the fixture sets both before each test and resets the folder
 * after it. Cases that break the file on purpose read raw lines, since parsing would throw on
 * them.
 */
#include "engine/platform/Analytics.h"

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataFolders.h"
#include "tests/common/TempDir.h"

namespace engine {
namespace {

using nlohmann::json;

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setConsole(false);
    Log::clear();
    DataFolders::reset();
    // The client member is already built by now, so these tests rely on it looking the folder up
    // later than its constructor.
    DataFolders::setPersistentDir(tmp.path());
    client.setClock([] { return std::int64_t{1700000000}; });
  }
  void TearDown() override { DataFolders::reset(); }

  std::vector<std::string> rawLines() const {
    // Binary mode keeps line endings as written. A last line without a newline still counts as a
    // line, and a missing file gives an empty list.
    std::ifstream in(tmp.path() / "analytics.jsonl", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::vector<json> lines() const {
    std::vector<json> out;
    for (const auto& l : rawLines()) out.push_back(json::parse(l));
    return out;
  }

  TempDir tmp;
  Analytics client;
};

TEST_F(AnalyticsTest, SessionAndScreenViewsAreAppendedAsJsonLines) {
  client.startSession();
  client.screenView("shop");
  client.screenView("商店");
  client.screenView("say \"hi\"\nbye");

  ASSERT_EQ(client.file(), tmp.path() / "analytics.jsonl");
  auto l = lines();
  // Four events give four lines even though the last name holds a newline: JSON escapes it.
  ASSERT_EQ(l.size(), 4u);
  const std::string id = l[0]["session"];
  EXPECT_EQ(id, client.sessionId());
  EXPECT_EQ(id.size(), 16u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Comparing the whole object also shows that a session start carries no name.
  EXPECT_EQ(l[0], (json{{"event", "session_start"}, {"session", id}, {"time", 1700000000}}));
  EXPECT_EQ(l[1]["event"], "screen_view");
  EXPECT_EQ(l[1]["name"], "shop");
  EXPECT_EQ(l[1]["session"], id);
  EXPECT_EQ(l[2]["name"], "商店");
  EXPECT_EQ(l[3]["name"], "say \"hi\"\nbye");
  // Chinese is written as UTF-8, not as \u escapes.
  EXPECT_NE(rawLines()[2].find("\"商店\""), std::string::npos);
}

TEST_F(AnalyticsTest, ScreenViewBeforeASessionHasNoSessionAndNewSessionsGetNewIds) {
  client.screenView("rate");
  client.startSession();
  client.startSession();
  client.screenView(std::string("bad\xff", 4));
  auto l = lines();
  ASSERT_EQ(l.size(), 4u);
  EXPECT_TRUE(l[0]["session"].is_null());
  EXPECT_NE(l[1]["session"], l[2]["session"]);
  EXPECT_EQ(l[3]["session"], l[2]["session"]);
  // The stray byte 0xFF is not valid UTF-8 and comes back as U+FFFD, the bytes EF BF BD.
  EXPECT_EQ(l[3]["name"], "bad\xEF\xBF\xBD");
}

TEST_F(AnalyticsTest, WriteFailureIsLoggedOnceAndTheClientGoesOn) {
  // A plain file stands where a folder is needed, so opening anything below it fails.
  std::ofstream(tmp.path() / "blocker") << "x";
  Analytics broken(tmp.path() / "blocker" / "analytics.jsonl");
  broken.startSession();
  broken.screenView("map");
  broken.screenView("skin");
  EXPECT_EQ(Log::count(LogLevel::Error), 1u);
  EXPECT_TRUE(Log::contains(LogLevel::Error, "analytics"));
  EXPECT_TRUE(broken.sessionId().has_value());

  client.screenView("settings");
  EXPECT_EQ(lines().size(), 1u);
}

TEST_F(AnalyticsTest, ATornLastLineIsEndedBeforeTheNextEvent) {
  // A write cut off by a full disk: a whole line, then half of one.
  const std::string whole = R"({"event":"screen_view","name":"map","session":null,"time":1})";
  writeFile(tmp.path() / "analytics.jsonl", whole + "\n" + R"({"event":"screen_vi)");
  client.screenView("shop");
  client.screenView("skin");

  auto raw = rawLines();
  // The whole line, the torn one and two events: without the added newline, "shop" would be glued
  // to the torn half.
  ASSERT_EQ(raw.size(), 4u);
  EXPECT_EQ(raw[0], whole);
  EXPECT_EQ(raw[1], R"({"event":"screen_vi)") << "the torn line stays as it was, ended";
  EXPECT_EQ(json::parse(raw[2])["name"], "shop");
  EXPECT_EQ(json::parse(raw[3])["name"], "skin");
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "unfinished line"));

  // A file that ends whole gets nothing added between lines.
  Analytics fresh;
  fresh.screenView("map");
  // Four lines plus one; a needless newline would show up as an empty sixth.
  EXPECT_EQ(rawLines().size(), 5u);
}

TEST_F(AnalyticsTest, DefaultFileFollowsTheDataFolder) {
  TempDir other;
  DataFolders::setPersistentDir(other.path() / "later");
  client.screenView("map");
  EXPECT_TRUE(std::filesystem::exists(other.path() / "later" / "analytics.jsonl"));
  EXPECT_EQ(Analytics::shared().file(), other.path() / "later" / "analytics.jsonl");
}

}  // namespace
}  // namespace engine
