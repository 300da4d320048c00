/*
 * Copies the saved coin count into a label every frame, so code that changes the total need not
 * notify it; unchanged text is not set again.
 */
#include "frontend/Coins.h"

#include <string>

#include "frontend/SaveKeys.h"
#include "frontend/SavedProgress.h"

namespace frontend {

void Coins::UpdateCoins(int num) {
  SavedProgress::addInt(SaveKeys::kCoins, num);
}

void Coins::update() {
  Coinsnum = SavedProgress::readInt(SaveKeys::kCoins);
  if (engine::ui::Text* t = CoinsText.get()) {
    std::string shown = std::to_string(Coinsnum);
    if (t->text() != shown) t->setText(std::move(shown));
  }
}

}  // namespace frontend
