#include "content/CitySidePanels.h"

#include "content/CityUpgrades.h"
#include "engine/core/GameObject.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuShortcuts.h"
#include "frontend/ShopMenu.h"
#include "frontend/ShopWidgets.h"

namespace content {

using engine::GameObject;

void SidePanels::link(frontend::TopMenuLinks& links) const {
  if (shop) {
    links.menuObjects.push_back(shop);
    links.shopMenu = shop;
  }
}

SidePanels buildSidePanels(engine::Transform* menus, const frontend::MainMenuParts& mainMenu) {
  SidePanels out;
  frontend::ShopMenuParts shop = frontend::buildShopMenu(menus);
  out.shop = shop.menu->gameObject();
  engine::Handle<frontend::ShopMenu> shopRef(shop.menu);
  frontend::buildMenuShortcuts(mainMenu.menu->transform(),
                               [shopRef] {
                                 if (frontend::ShopMenu* s = shopRef.get()) s->OpenMenu();
                               },
                               {}, {});
  out.upgrades = GameObject::create("CityUpgrades")->addComponent<CityUpgrades>();
  return out;
}

}  // namespace content
