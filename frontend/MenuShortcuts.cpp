/*
 * Lays out up to three menu buttons from left to right, passing each its callback and returning
 * the buttons that were made.
 */
#include "frontend/MenuShortcuts.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/math/Color.h"
#include "engine/ui/UiFactory.h"

namespace frontend {

using engine::Color;
using engine::ui::Placement;
using engine::ui::UiFactory;

MenuShortcuts buildMenuShortcuts(engine::Transform* mainMenu, std::function<void()> openShop,
                                 std::function<void()> openColours, std::function<void()> openMaps) {
  engine::Engine::BuildScope scope(engine::Engine::current());
  MenuShortcuts out;
  float x = 28.0f;
  auto add = [&](const std::string& name, const std::string& label, Color colour, std::function<void()> f) {
    // Returning before x moves closes the gap: without a shop callback the colour button takes the
    // first place, and the shop pointer is null.
    if (!f) return static_cast<engine::ui::Button*>(nullptr);
    engine::ui::Button* b =
        UiFactory::button(mainMenu, name, Placement::at({0.0f, 0.0f}, {140.0f, 80.0f}, {x, 52.0f}), label,
                          colour, Color::white, std::move(f));
    // The step is the 140 width plus a gap of 14, so three buttons sit at 28, 182 and 336.
    x += 154.0f;
    return b;
  };
  out.shop = add("ShopButton", "商店", Color::fromBytes(255, 176, 32), std::move(openShop));
  out.colours = add("SkinButton", "颜色", Color::fromBytes(213, 64, 255), std::move(openColours));
  out.maps = add("MapButton", "地图", Color::fromBytes(40, 170, 150), std::move(openMaps));
  return out;
}

}  // namespace frontend
