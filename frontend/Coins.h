#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace frontend {

// The coin counter: every frame the label shows "Coins" (missing reads 0) as a whole number.
class Coins : public engine::Component {
 public:
  int Coinsnum = 0;
  engine::Handle<engine::ui::Text> CoinsText;

  // "Coins" += num (saturating).
  static void UpdateCoins(int num);

  void update() override;
};

}  // namespace frontend
