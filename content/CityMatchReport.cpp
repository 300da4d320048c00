/*
 * Follows a city match from its start to its end and writes one JSON object about it. The first
 * update that finds the match running records every listed unit with its group; later updates move
 * credited units out of that record into per-group totals. The update that finds the match done
 * makes a last full count, works out the boosts taken and writes the file, after which the
 * component stays idle. Units note their credits through one static log pointer, which is aimed at
 * this component's list during the match and has to be detached before that list goes away.
 */
#include "content/CityMatchReport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "city/Car.h"
#include "city/GameMenu.h"
#include "city/GameReward.h"
#include "city/Hole.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "frontend/MatchMode.h"

namespace content {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// Figures are rounded for reading; a report is not a save.
double rounded(double v, int decimals) {
  // With decimals = 2, 12.3456 becomes 1234.56, rounds to 1235 and comes back as 12.35.
  const double f = std::pow(10.0, decimals);
  return std::round(v * f) / f;
}

}  // namespace

std::string CityMatchReport::checkPath(const std::string& path) {
  if (path.empty()) return "needs a file name";
  // The error_code overloads report failure through ec instead of throwing.
  std::error_code ec;
  const fs::path p(path);
  if (fs::is_directory(p, ec)) return "\"" + path + "\" is a folder, not a file";
  // A bare name such as "report.json" has no parent path, so the current folder is checked for it.
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) return "the folder \"" + folder.string() + "\" does not exist";
  const bool existed = fs::exists(p, ec);
  {
    // Append mode proves the file can be opened for writing without emptying a report that is
    // already there. The scope closes the probe before a newly made file is removed.
    std::ofstream probe(p, std::ios::app);
    if (!probe) return "\"" + path + "\" cannot be written";
  }
  if (!existed) fs::remove(p, ec);
  return {};
}

json CityMatchReport::describe(const city::GameMenu& match, int mapIndex, float seconds, const Tally& tally) {
  json r;
  r["map"] = mapIndex;
  r["mode"] = match.gameType;
  r["seconds"] = rounded(seconds, 2);
  const city::Hole* player = match.playerHole();
  // A solo match without a player hole also gives null.
  r["percent"] = match.gameType == frontend::MatchMode::Solo && player ? json(rounded(player->percent, 2))
                                                                       : json(nullptr);
  r["buildings_total"] = tally.buildingsTotal;
  json swallowed = json::object();
  for (std::size_t g = 0; g < tally.swallowed.size(); ++g)
    swallowed[CityBalance::groupName(static_cast<CityBalance::Group>(g))] = tally.swallowed[g];
  r["swallowed"] = swallowed;
  // The standings' order: by score, highest first, ties in registry order.
  std::vector<const city::Hole*> ranked(city::Hole::InstanceArray.begin(), city::Hole::InstanceArray.end());
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const city::Hole* a, const city::Hole* b) { return a->score > b->score; });
  json holes = json::array();
  for (const city::Hole* h : ranked) {
    const engine::ui::WorldLabel* label = h->nickText.get();
    holes.push_back({{"name", label ? label->text() : std::string()},
                     {"player", h->isPlayer},
                     {"team", match.gameType == frontend::MatchMode::Team ? json(h->team) : json(nullptr)},
                     {"score", rounded(h->score, 3)},
                     {"kills", h->kill},
                     {"deaths", h->dead},
                     {"width", rounded(h->transform()->localScale().x, 3)}});
  }
  r["holes"] = holes;
  json boosts = json::object();
  for (std::size_t k = 0; k < tally.boosts.size(); ++k)
    boosts[city::GameReward::kIndNames[k]] = tally.boosts[k];
  r["boosts"] = boosts;
  return r;
}

void CityMatchReport::begin() {
  started_ = true;
  watched_.clear();
  credited_.clear();
  city::Unit::creditLog = &credited_;
  tally_ = {};
  // The boost counters run on across matches, so their values are kept here and subtracted at the
  // end.
  boostsAtStart_ = city::GameReward::boostsTaken;
  for (city::Unit* u : city::Unit::list) {
    // A driving car's object is named after its place on the road, not its kind.
    const CityBalance::Group g = u->gameObject()->getComponent<city::Car>()
                                     ? CityBalance::Group::Car
                                     : CityBalance::groupOf(u->gameObject()->name(), u->isBuilding);
    if (u->isBuilding) ++tally_.buildingsTotal;
    watched_.emplace(u, Watched{u, g});
  }
}

// Objects are credited at most once; each notes itself as it is credited, and a look over all of
// them now and then (and at the end) finds those marked by hand. What is counted or gone leaves.
void CityMatchReport::count(bool everything) {
  for (const engine::Handle<city::Unit>& h : credited_) {
    const city::Unit* u = h.peek();
    // A note whose unit is not marked eaten is dropped, but the unit stays in watched_, where a
    // full look can still count it.
    if (!u || !u->isEat) continue;
    auto it = watched_.find(u);
    // The lookup goes by address alone, so the stored handle must still yield this same unit
    // before it is counted.
    if (it == watched_.end() || it->second.unit.peek() != u) continue;
    ++tally_.swallowed[static_cast<std::size_t>(it->second.group)];
    watched_.erase(it);
  }
  credited_.clear();
  if (!everything) return;
  framesSinceLook_ = 0;
  // The predicate counts while it filters: a destroyed unit leaves uncounted, an uneaten one
  // stays, and an eaten one is added to its group and leaves.
  std::erase_if(watched_, [this](const auto& entry) {
    const city::Unit* u = entry.second.unit.peek();
    if (!u || u != entry.first) return true;
    if (!u->isEat) return false;
    ++tally_.swallowed[static_cast<std::size_t>(entry.second.group)];
    return true;
  });
}

void CityMatchReport::onDestroy() {
  // Detaches only its own list; a log that something else has set since stays in place.
  if (city::Unit::creditLog == &credited_) city::Unit::creditLog = nullptr;
}

void CityMatchReport::update() {
  const city::GameMenu* match = city::GameMenu::Instance;
  if (!match || written_) return;
  if (!started_ && match->isStartGame) {
    if (currentMap) mapIndex = currentMap();
    begin();
  }
  if (!started_) return;
  // A full look falls on the thirtieth update after the last one, and the match's end forces one
  // at once, so the totals are complete before they are described.
  count(match->isGameDone || ++framesSinceLook_ >= kLookEvery);
  if (!match->isGameDone) return;
  written_ = true;
  if (city::Unit::creditLog == &credited_) city::Unit::creditLog = nullptr;
  // The update that notices the end may come late: with a gameTime of 120 and 120.4 seconds
  // elapsed, 120 is reported.
  const float seconds = std::min(engine::Time::time() - match->startTime, match->gameTime);
  for (std::size_t k = 0; k < tally_.boosts.size(); ++k)
    tally_.boosts[k] = city::GameReward::boostsTaken[k] - boostsAtStart_[k];
  write(describe(*match, mapIndex, seconds, tally_));
}

void CityMatchReport::write(const json& report) {
  // Written beside and renamed over, so a reader never sees half a report.
  const fs::path target(path);
  fs::path temp = target;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << report.dump() << '\n';
    if (!out) {
      engine::Log::error("match report: cannot write \"" + temp.string() + "\"");
      return;
    }
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    engine::Log::error("match report: cannot replace \"" + path + "\": " + ec.message());
    fs::remove(temp, ec);
    return;
  }
  engine::Log::info("match report written to " + path);
}

}  // namespace content
