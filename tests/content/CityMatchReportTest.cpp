/*
 * Plays short matches with a CityMatchReport component in the scene and reads back the JSON it
 * writes when the match ends. The scores, kills, swallowed objects and boosts are set by hand
 * between the start and the end of a match, so the expected figures are known exactly. A second
 * test calls the static path check on its own, without a match. Both work in a temporary folder
 * that the fixture creates and removes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "city/GameReward.h"
#include "content/CityMatchReport.h"
#include "tests/city/MatchFixture.h"

namespace {

namespace fs = std::filesystem;
using citytest::CityTest;
using content::CityMatchReport;
using json = nlohmann::ordered_json;

// The process id in the folder name keeps test processes that run at the same time from deleting
// each other's files.
class CityMatchReportTest : public CityTest {
 protected:
  CityMatchReportTest() {
    dir_ = fs::temp_directory_path() / ("gobble-report-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  ~CityMatchReportTest() override { fs::remove_all(dir_); }

  // With exceptions turned off, a missing or broken file gives a discarded value instead of a
  // throw; the is_object check in the caller then fails.
  json read(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in, nullptr, false);
  }

  fs::path dir_;
};

TEST_F(CityMatchReportTest, AFinishedMatchWritesItsFiguresInRankOrder) {
  struct Case {
    int mode;
    bool percent, team;
  };
  // Mode 2 is the case that reports a percentage and mode 3 the one that gives holes a team
  // number; mode 0 has neither. Each case builds a fresh scene and writes its own file.
  for (Case c : {Case{0, false, false}, Case{2, true, false}, Case{3, false, true}}) {
    SCOPED_TRACE(c.mode);
    freshScene();
    spawns(8);
    city::Unit* house = prop(60, 60, {2, 2, 2});
    house->gameObject()->setName("house");
    house->isBuilding = true;
    prop(70, 60, {1, 1, 1})->gameObject()->setName("person");
    city::Unit* car = prop(80, 60, {1, 1, 2});
    car->gameObject()->setName("car");
    const fs::path file = dir_ / ("m" + std::to_string(c.mode) + ".json");
    auto* report = engine::GameObject::create("report")->addComponent<CityMatchReport>();
    report->path = file.string();
    report->mapIndex = 2;
    auto m = match(c.mode, 5.0f);
    startMatch(m);
    // Two objects swallowed; the third stays on the ground.
    house->isEat = true;
    car->isEat = true;
    // A reference to the live registry, not a copy, so the row count below is compared with the
    // holes present after the match.
    const std::vector<city::Hole*>& holes = city::Hole::InstanceArray;
    // Scores run 0, 1, 2, 0, 1, 2 and so on, which leaves the registry out of rank order and, with
    // four or more holes, gives ties at score 0.
    for (std::size_t i = 0; i < holes.size(); ++i) holes[i]->score = static_cast<float>(i % 3);
    // The first hole has score 0, so its two kills mark it among the holes tied with it.
    holes.front()->kill = 2;
    ++city::GameReward::boostsTaken[city::GameReward::Speed];  // one boost during the match
    EXPECT_FALSE(fs::exists(file)) << "nothing is written before the match ends";
    // Runs just past the 5 s match length, so that the end of the match falls inside this call.
    seconds(5.1f);
    ASSERT_TRUE(m.menu->isGameDone);

    const json r = read(file);
    ASSERT_TRUE(r.is_object());
    std::vector<std::string> keys;
    for (const auto& [k, v] : r.items()) keys.push_back(k);
    // The ordered_json type keeps keys as they stand in the file, so this comparison checks their
    // order as well as their names.
    EXPECT_EQ(keys, (std::vector<std::string>{"map", "mode", "seconds", "percent", "buildings_total",
                                              "swallowed", "holes", "boosts"}));
    EXPECT_EQ(r["map"], 2);
    EXPECT_EQ(r["mode"], c.mode);
    EXPECT_NEAR(r["seconds"].get<double>(), 5.0, 0.05);
    // The percent key is present in all three cases, holding null where it does not apply.
    EXPECT_EQ(r["percent"].is_number(), c.percent);
    EXPECT_EQ(r["percent"].is_null(), !c.percent);
    // Only the house has isBuilding set, so the total is 1; the person was never marked as eaten
    // and must count as 0.
    EXPECT_EQ(r["buildings_total"], 1);
    EXPECT_EQ(r["swallowed"]["building"], 1);
    EXPECT_EQ(r["swallowed"]["car"], 1);
    EXPECT_EQ(r["swallowed"]["person"], 0);
    EXPECT_EQ(r["swallowed"]["prop"], 0);
    EXPECT_EQ(r["boosts"], (json{{"speed", 1}, {"invincible", 0}, {"grow", 0}}));

    const json& rows = r["holes"];
    ASSERT_EQ(rows.size(), holes.size());
    int players = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const json& h = rows[i];
      for (const char* k : {"name", "player", "team", "score", "kills", "deaths", "width"})
        EXPECT_TRUE(h.contains(k)) << k;
      EXPECT_TRUE(h["name"].is_string());
      EXPECT_EQ(h["team"].is_number_integer(), c.team);
      EXPECT_NEAR(h["width"].get<double>(), 1.0, 1e-3);
      players += h["player"].get<bool>() ? 1 : 0;
      if (i > 0) {
        EXPECT_GE(rows[i - 1]["score"].get<double>(), h["score"].get<double>()) << "rank order";
      }
    }
    EXPECT_EQ(players, 1);
    // A match with a single hole has no tie to check.
    if (holes.size() > 1) {
      // Equal scores keep registry order: the first hole leads the holes of score 0.
      const json* first0 = nullptr;
      for (const json& h : rows)
        if (h["score"] == 0 && !first0) first0 = &h;
      ASSERT_NE(first0, nullptr);
      EXPECT_EQ((*first0)["kills"], 2);
    }
  }
}

TEST_F(CityMatchReportTest, APathThatCannotTakeAReportIsRefusedAndNothingIsLeftBehind) {
  const fs::path folder = dir_ / "sub";
  fs::create_directories(folder);
  const fs::path kept = dir_ / "kept.json";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // path is checked.
  std::ofstream(kept) << "old";
  struct Case {
    std::string path;
    const char* why;  // "" when the path is fine
  };
  const Case cases[] = {
      {folder.string(), "is a folder"},
      {(dir_ / "missing" / "r.json").string(), "does not exist"},
      {"", "needs a file name"},
      {(dir_ / "new.json").string(), ""},
      {kept.string(), ""},
  };
  for (const Case& c : cases) {
    const std::string why = CityMatchReport::checkPath(c.path);
    // An empty reason means the path must be accepted, which checkPath reports by returning an
    // empty string.
    if (*c.why)
      EXPECT_NE(why.find(c.why), std::string::npos) << c.path << ": " << why;
    else
      EXPECT_EQ(why, "") << c.path;
  }
  EXPECT_FALSE(fs::exists(dir_ / "new.json")) << "the check leaves no empty file";
  std::ifstream in(kept);
  std::string text;
  in >> text;
  // Opening the file for writing in the check would have emptied it, and this read would then give
  // no text.
  EXPECT_EQ(text, "old") << "an existing file is not touched by the check";
}

}  // namespace
