#pragma once

#include "frontend/MenuWidgets.h"

namespace content {

class CityUpgrades;

// The city front end's side panels reached from the main menu (the shop, ...), their buttons on the
// main menu, and what turns the shop's upgrades into play.
struct SidePanels {
  static constexpr int skinCount = 16;
  engine::GameObject* shop = nullptr;
  engine::GameObject* shopButton = nullptr;  // the main menu's 商店
  engine::GameObject* maps = nullptr;
  engine::GameObject* colours = nullptr;
  engine::GameObject* skinShop = nullptr;
  engine::Component* skinLink = nullptr;  // what the player's hole asks about the textured skin
  CityUpgrades* upgrades = nullptr;
  // Hands the panels to the back key and to the activation at scene start.
  void link(frontend::TopMenuLinks& links) const;
};
// `city` is the map the scene built for map number `builtMap`; the map panel keeps it.
SidePanels buildSidePanels(engine::Transform* menus, const frontend::MainMenuParts& mainMenu,
                           engine::GameObject* city, int builtMap);

}  // namespace content
