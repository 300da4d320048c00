/*
 * Builds the shop, map and colour panels under the menu canvas and returns them in one SidePanels
 * value, together with the textured-skin link, the upgrades component and the main menu's shop
 * button. The panels are built before the shortcuts, whose callbacks open them through handles.
 * The caller later runs link, which passes the panels to the back key's links.
 */
#include "content/CitySidePanels.h"

#include "city/Unit.h"
#include "content/CityMaps.h"
#include "content/CityPalette.h"
#include "content/CityUpgrades.h"
#include "content/MapPictures.h"
#include "content/TexturedSkinLink.h"
#include "engine/core/GameObject.h"
#include "frontend/MainMenu.h"
#include "frontend/MainScroller.h"
#include "frontend/MapMenu.h"
#include "frontend/MapWidgets.h"
#include "frontend/MenuShortcuts.h"
#include "frontend/ShopMenu.h"
#include "frontend/ShopWidgets.h"
#include "frontend/SkinMenu.h"
#include "frontend/SkinWidgets.h"

namespace content {

using engine::GameObject;

// Appends to menuObjects, so the caller fills in its own menus first; a panel that is null is left
// out of both the list and its named link.
void SidePanels::link(frontend::TopMenuLinks& links) const {
  if (shop) {
    links.menuObjects.push_back(shop);
    links.shopMenu = shop;
  }
  if (colours) {
    links.menuObjects.push_back(colours);
    links.skinMenu = colours;
  }
  links.videoSkinsParent = skinShop;
  if (maps) {
    links.menuObjects.push_back(maps);
    links.mapMenu = maps;
  }
}

SidePanels buildSidePanels(engine::Transform* menus, const frontend::MainMenuParts& mainMenu,
                           GameObject* city, int builtMap) {
  SidePanels out;
  frontend::ShopMenuParts shop = frontend::buildShopMenu(menus);
  out.shop = shop.menu->gameObject();
  engine::Handle<frontend::ShopMenu> shopRef(shop.menu);

  std::vector<std::string> templates;
  // Entry m is the template of map m, so the list's order has to match the map numbers.
  for (int m = 0; m < CityMaps::kCount; ++m) templates.push_back(CityMaps::templateName(m));
  frontend::MapMenuParts maps =
      frontend::buildMapMenu(menus, MapPictures::registerAll(), std::move(templates), MapPictures::names());
  // The panel takes over the map already in the scene under its number, instead of starting
  // without one.
  maps.menu->adoptBuiltMap(city, builtMap);
  maps.menu->clearEdibles = [] { city::Unit::MainReset(); };
  engine::Handle<frontend::MainScroller> modes(mainMenu.modeScroller);
  maps.menu->refreshModes = [modes] {
    if (frontend::MainScroller* s = modes.get()) s->updateCells();
  };
  out.maps = maps.menu->gameObject();

  frontend::SkinMenuParts colours =
      frontend::buildSkinMenu(menus, CityPalette::colors(), SidePanels::skinCount);
  out.colours = colours.menu->gameObject();
  out.skinShop = colours.skinShop;
  engine::Handle<frontend::SkinMenu> colourRef(colours.menu);
  out.skinLink = GameObject::create("TexturedSkinLink")->addComponent<TexturedSkinLink>();
  engine::Handle<frontend::MapMenu> mapRef(maps.menu);
  frontend::MenuShortcuts shortcuts = frontend::buildMenuShortcuts(
      mainMenu.menu->transform(),
      [shopRef] {
        if (frontend::ShopMenu* s = shopRef.get()) s->OpenMenu();
      },
      [colourRef] {
        if (frontend::SkinMenu* m = colourRef.get()) m->OpenMenu();
      },
      [mapRef] {
        if (frontend::MapMenu* m = mapRef.get()) m->OpenMenu();
      });
  // The shop shortcut may be absent; shopButton then stays null.
  if (shortcuts.shop) out.shopButton = shortcuts.shop->gameObject();
  out.upgrades = GameObject::create("CityUpgrades")->addComponent<CityUpgrades>();
  return out;
}

}  // namespace content
