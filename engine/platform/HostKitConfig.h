#pragma once

#include <filesystem>
#include <string>

namespace engine {

// What the simulated host of the android profile answers. Read from hostkit.json in the persistent data
// folder, e.g. {"channel":"oppo","age":12,"reward":true,"video":"skipped","delayFrames":2,
// "delaySeconds":1.5}. Missing keys keep their defaults.
struct HostKitConfig {
  enum class VideoEnd { Watched, Skipped };

  std::string channel = "xiaomi";        // getChannel
  int age = 8;                           // getAge, years
  bool reward = true;                    // getReward: whether rewarded videos are offered
  int status = 0;                        // getStatus
  bool adProj = true;                    // getAdProj
  int plan = 0;                          // getPlan
  std::string ruanZhu = "Gobble Games";  // getRuanZhu: the copyright holder shown on the advisory
  VideoEnd videoEnd = VideoEnd::Watched;
  // A video ends once both have passed since openVideo: this many polls (at least one, so the answer
  // always comes on a later frame) and this many real seconds.
  int delayFrames = 1;
  double delaySeconds = 0.5;
  // The receiver the host calls back; the method is always "RewardSuccess".
  std::string receiver = "RewardNode";

  // Defaults when the file is absent (logged as info); a file that is not a JSON object is logged as an
  // error and gives all defaults; a key of the wrong type or range is logged and keeps its default.
  static HostKitConfig load(const std::filesystem::path& file);
  // load() of hostkit.json in DataFolders::persistentDir().
  static HostKitConfig loadFromDataFolder();
  static HostKitConfig parse(const std::string& json, const std::string& origin);
};

}  // namespace engine
