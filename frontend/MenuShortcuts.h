#pragma once

#include <functional>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

namespace frontend {

struct MenuShortcuts {
  engine::ui::Button* shop = nullptr;     // "ShopButton", 商店
  engine::ui::Button* colours = nullptr;  // "SkinButton", 颜色
  engine::ui::Button* maps = nullptr;     // "MapButton", 地图
};
// The main menu's row of side-panel buttons at its bottom left, beside the play button. A callback
// left empty leaves its button out.
MenuShortcuts buildMenuShortcuts(engine::Transform* mainMenu, std::function<void()> openShop,
                                 std::function<void()> openColours, std::function<void()> openMaps);

}  // namespace frontend
