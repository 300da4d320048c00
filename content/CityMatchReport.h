#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "city/Unit.h"
#include "content/CityBalance.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace city {
class GameMenu;
}

namespace content {

// Writes one JSON object about each city match when it ends (the run's --report file), for
// tools/balance and for anyone who wants to see what a change of the content does:
//   "map", "mode", "seconds" (how long the match ran), "percent" (solo, else null),
//   "buildings_total" (buildings on the map when the match started), "swallowed" (objects credited
//   to a hole, by group: "building", "car", "person", "prop", "tree", "boat"), and "holes", one object
//   per hole in final rank order: "name", "player", "team" (team mode, else null), "score" (raw),
//   "kills", "deaths", "width" (x scale); last "boosts": the in-match rewards taken during the match
//   ("speed", "invincible", "grow").
// A later match of the same run replaces the file.
class CityMatchReport : public engine::Component {
 public:
  std::string path;
  int mapIndex = 0;
  // Read when the match starts, when set: the map panel may have swapped the city since the scene
  // was built.
  std::function<int()> currentMap;

  // Why `path` cannot take a report ("" when it can): a folder, a missing folder, no write access.
  // Leaves nothing behind.
  static std::string checkPath(const std::string& path);

  // The report of a match that has ended; `seconds` is how long it ran.
  struct Tally {
    int buildingsTotal = 0;
    std::array<int, 6> swallowed{};  // by CityBalance::Group
    std::array<int, 3> boosts{};     // in-match rewards taken, by city::GameReward::Kind
  };
  static nlohmann::ordered_json describe(const city::GameMenu& match, int mapIndex, float seconds,
                                         const Tally& tally);

  void update() override;

 private:
  struct Watched {
    engine::Handle<city::Unit> unit;
    CityBalance::Group group;
  };
  void begin();
  // Counts the credits noted since the last call; with everything, also looks over all objects not
  // counted yet (objects can be marked credited by hand) and lets go of the destroyed ones.
  void count(bool everything);
  // Frames between looks over all objects.
  static constexpr int kLookEvery = 30;
  void onDestroy() override;
  void write(const nlohmann::ordered_json& report);

  // The objects on the map at the start that are not counted yet, by object.
  std::unordered_map<const city::Unit*, Watched> watched_;
  std::vector<engine::Handle<city::Unit>> credited_;  // noted by the objects as they are credited
  int framesSinceLook_ = 0;
  std::array<int, 3> boostsAtStart_{};
  Tally tally_;
  bool started_ = false;
  bool written_ = false;
};

}  // namespace content
