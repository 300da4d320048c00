#pragma once

#include <functional>
#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace frontend {

// The look shared by the shop, colour, textured-skin and map panels: colours, a title band, the
// close button at the top left and the coin balance at the top right. Canvas units on the 1366 x 768
// reference screen.
// The widgets of one cell of the colour and map lists: the cell is a button whose picture is its
// background; on it the main picture, the number, the selected mark and the rewarded-video badge.
struct UnlockCellParts {
  engine::ui::Button* button = nullptr;
  engine::ui::Image* background = nullptr;
  engine::ui::Image* picture = nullptr;
  engine::ui::Text* message = nullptr;
  engine::ui::Text* caption = nullptr;  // under the picture; empty unless set
  engine::GameObject* check = nullptr;
  engine::GameObject* video = nullptr;
};

struct PanelStyle {
  static constexpr engine::Color kBackdrop{8.0f / 255, 12.0f / 255, 28.0f / 255, 1.0f};
  static constexpr engine::Color kBand{10.0f / 255, 16.0f / 255, 38.0f / 255, 1.0f};
  static constexpr engine::Color kCard{30.0f / 255, 44.0f / 255, 86.0f / 255, 1.0f};
  static constexpr engine::Color kCaption{190.0f / 255, 210.0f / 255, 255.0f / 255, 1.0f};
  static constexpr engine::Color kBuy{52.0f / 255, 199.0f / 255, 89.0f / 255, 1.0f};
  static constexpr engine::Color kVideo{255.0f / 255, 149.0f / 255, 0.0f, 1.0f};
  static constexpr engine::Color kGold{255.0f / 255, 214.0f / 255, 90.0f / 255, 1.0f};
  static constexpr engine::Color kBack{70.0f / 255, 157.0f / 255, 244.0f / 255, 1.0f};

  static engine::ui::Placement centre(engine::Vec2 size, engine::Vec2 offset);
  // The title band along the top with the title in its middle.
  static void header(engine::Transform* panel, const std::string& name, const std::string& title);
  // "返回" at the top left; it is the screen's default button (a controller's confirm presses it).
  static engine::ui::Button* closeButton(engine::Transform* panel, const std::string& name,
                                         std::function<void()> onClick);
  // A list cell of `size` under `parent` with a picture of `pictureSize` in its upper part.
  static UnlockCellParts unlockCell(engine::Transform* parent, const std::string& name, engine::Vec2 size,
                                    engine::Vec2 pictureSize);
  // A coin picture and the balance label at the top right; returns the label.
  static engine::ui::Text* coinBalance(engine::Transform* panel, const std::string& name,
                                       const std::string& coinSprite);
};

}  // namespace frontend
