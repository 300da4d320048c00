#pragma once

#include <array>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

namespace frontend {

class Goods;
class ShopMenu;

struct ShopMenuParts {
  ShopMenu* menu = nullptr;
  std::array<Goods*, 5> cards{};                    // in GoodsName order
  std::array<engine::ui::Button*, 5> buyButtons{};  // "SpeedButton", "BiggerButton", ...
  engine::ui::Button* freeCoinsButton = nullptr;    // "FreeCoinsButton"
  engine::ui::Button* closeButton = nullptr;        // "ShopCloseButton", the screen's default button
};
// The shop under a canvas, built active so its own start hides it: a title, the coin balance, the five
// upgrade cards in a row (picture, name, description, level bar, buy button with the price and the
// video badge) and the free-coins button. Registers the shop's pictures.
ShopMenuParts buildShopMenu(engine::Transform* canvas);

}  // namespace frontend
