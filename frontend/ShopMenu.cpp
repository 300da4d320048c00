#include "frontend/ShopMenu.h"

#include "engine/core/Log.h"
#include "frontend/SavedProgress.h"
#include "services/Constant.h"
#include "services/HostState.h"

namespace frontend {

ShopMenu* ShopMenu::Instance = nullptr;

ShopMenu::ShopMenu() {
  openScreenView = "shop";
}

void ShopMenu::awake() {
  Instance = this;
}

void ShopMenu::onEnable() {
  // The scene builds the panel active so it can hide itself; that is not the shop being shown.
  if (started_) reportHostState(services::HostState::CityShop);
}

void ShopMenu::start() {
  started_ = true;
  hideAtStart();
}

void ShopMenu::update() {
  if (engine::ui::Text* t = coinsText.get()) {
    std::string shown = std::to_string(SavedProgress::coins());
    if (t->text() != shown) t->setText(std::move(shown));  // a new text is laid out again
  }
}

void ShopMenu::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ShopMenu::VideoRewardCoins() {
  services::Constant::openVideoFor("ShopMenu", [] { SavedProgress::addCoins(kVideoCoins); });
}

}  // namespace frontend
