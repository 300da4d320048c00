#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/Upgrades.h"

namespace frontend {

// One shop card: an upgrade's picture, name and description, the price of its next level, a level bar
// and a rewarded-video badge shown while the coins do not cover the price. Its buy button (LevelUp)
// spends the price, or, when the coins fall short, grants the level for a watched video. The level is
// kept under flag + "Level".
class Goods : public engine::Component {
 public:
  // Pictures of the bar of a card that stops at level 3.
  static constexpr const char* kLevel3Background = "shopIcon/level3";
  static constexpr const char* kLevel3Fill = "shopIcon/level3_full";

  GoodsName goodsName = GoodsName::Speed;
  std::string flag;
  engine::Handle<engine::ui::Image> GoodsImage;
  engine::Handle<engine::ui::Text> GoodsNameText;
  engine::Handle<engine::ui::Text> GoodsDetails;
  int basePrice = 100;
  int GoodsPrice = 0;
  engine::Handle<engine::ui::Text> GoodsPriceText;
  engine::Handle<engine::ui::Slider> GoodsLevelSlider;
  int GoodsLevel = 0;
  int MaxLevel = 6;
  engine::Handle<engine::ui::Image> SiderBackgroud;
  engine::Handle<engine::ui::Image> SiderImage;  // the bar's fill, a horizontally filled picture
  engine::Handle<engine::GameObject> video;

  // (1 + 0.5 * level) * base in double precision, truncated towards zero (100: 100, 150, 200, ...).
  // Saturates instead of overflowing.
  static int priceFor(int basePrice, int level);
  // The card's top level: 3 when configured so, else 6.
  static int effectiveMaxLevel(int configured);

  void LevelUp();
  void start() override;
  void update() override;

 private:
  void applyMaxLevel();
  bool maxApplied_ = false;
};

}  // namespace frontend
