#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"

namespace frontend {

class SkinMenu;
class SkinReward;
class VideoSkinsManager;

struct SkinMenuParts {
  SkinMenu* menu = nullptr;
  SkinReward* reward = nullptr;
  engine::ui::Button* rewardButton = nullptr;    // "RandomColourButton"
  engine::ui::Button* skinShopButton = nullptr;  // "SkinShopButton", opens the textured-skin shop
  engine::ui::Button* closeButton = nullptr;     // "SkinCloseButton"
  engine::GameObject* skinShop = nullptr;        // "VideoSkinsParent", the textured-skin shop's container
  VideoSkinsManager* skins = nullptr;
  engine::ui::Button* skinShopClose = nullptr;   // "SkinShopCloseButton"
  engine::ui::Button* freeSkinButton = nullptr;  // "FreeSkinButton"
};
// The colour panel under a canvas (built active so its own start hides it): one cell per palette
// colour ("ColourCell0" ...) on a carousel, the random-colour reward and the button into the
// textured-skin shop, which lies over the panel with its skinCount cards ("SkinCard0" ...).
// Registers the skin pictures.
SkinMenuParts buildSkinMenu(engine::Transform* canvas, const std::vector<engine::Color>& palette,
                            int skinCount);

}  // namespace frontend
