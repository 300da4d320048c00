#pragma once

namespace services {

// The screen-state codes reported to the host with Constant::changeState. The two modes share the
// numbers; each name says which screen of which mode sends it. ButtonClick sends any code a scene sets.
struct HostState {
  // City mode.
  static constexpr int CityMainMenu = 1;    // the main menu becomes active
  static constexpr int CityPlay = 2;        // play pressed on the main menu
  static constexpr int CityMatchEnd = 3;    // a city match ends
  static constexpr int CityQuitPrompt = 4;  // the quit prompt opens
  static constexpr int CityResults = 7;     // the results board opens
  static constexpr int CityShop = 8;        // the shop becomes active
  static constexpr int CitySkins = 9;       // the colour panel or the textured-skin shop opens
  static constexpr int CityMaps = 10;       // the map panel opens

  // Arena mode.
  static constexpr int ArenaCreated = 1;        // the arena controller is created
  static constexpr int ArenaMatchStart = 2;     // an arena match starts
  static constexpr int ArenaMatchEnd = 3;       // an arena match ends
  static constexpr int ArenaLeaderboard = 4;    // the leaderboard panel opens
  static constexpr int ArenaSettings = 5;       // the settings panel opens
  static constexpr int ArenaReward = 6;         // the reward panel opens
  static constexpr int ArenaRevive = 7;         // the revive panel opens
  static constexpr int ArenaUpgradeReward = 8;  // the upgrade-reward panel opens
};

}  // namespace services
