#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "frontend/FadePanel.h"

namespace frontend {

// The city shop: a fade panel with the five upgrade cards (Goods), the coin balance and the
// free-coins button (1000 coins for a watched rewarded video). Opening records the screen view
// "shop"; every time it becomes active it reports host state 8. It starts hidden.
//
// Scene-bound single instance: `Instance` is the newest live shop, cleared when it is destroyed.
class ShopMenu : public FadePanel {
 public:
  static ShopMenu* Instance;
  static constexpr int kVideoCoins = 1000;

  // The balance shown while the shop is open (optional).
  engine::Handle<engine::ui::Text> coinsText;

  ShopMenu();
  void VideoRewardCoins();

  void awake() override;
  void onEnable() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  bool started_ = false;
};

}  // namespace frontend
