#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/UiFactory.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace frontend {

class Coins;
class RateMenu;
class SettingsMenu;

// Builders of the rating prompt, the settings panel, the coin counter and the web menu for the city
// scene assembled in content/. Panels are built active; their own start hides or opens them.

struct SettingsMenuParts {
  SettingsMenu* menu = nullptr;
  engine::ui::Button* closeButton = nullptr;
  engine::ui::Button* languageButton = nullptr;
};
// The settings panel under a canvas: four links, the language row and a close button.
SettingsMenuParts buildSettingsMenu(engine::Transform* canvas);

struct RateMenuParts {
  RateMenu* menu = nullptr;
  engine::ui::Button* rateButton = nullptr;  // pulses (ButtonScaleEff)
  engine::ui::Button* laterButton = nullptr;
  engine::ui::Button* neverButton = nullptr;
};
// The rating prompt under a canvas, over a dimmed backdrop: a star, a question and three buttons.
RateMenuParts buildRateMenu(engine::Transform* canvas);

// A coin counter (a spinning coin and the balance) at p.
Coins* buildCoinCounter(engine::Transform* parent, const engine::ui::Placement& p);

// The menu that web and Windows/macOS layouts show in place of the shop and settings buttons: this
// app's two store pages and the language. Built inactive.
engine::GameObject* buildWebMenu(engine::Transform* parent, const engine::ui::Placement& p);

// The stored pulse that ButtonScaleEff hands over to while the game is paused (1.0 -> 1.4 -> 1.0
// over 1.2 s, looping), under its resource name. Once per process.
void registerButtonScaleController();

}  // namespace frontend
