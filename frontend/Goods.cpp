/*
 * Runs a shop card: start() takes the level from the store and prices the next one, update()
 * redraws the card every frame from those two values, and LevelUp() raises the level for coins or
 * after a video. Both ways of raising it recompute the price and write the new level to the store.
 */
#include "frontend/Goods.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "frontend/SavedProgress.h"
#include "services/Constant.h"

namespace frontend {

int Goods::priceFor(int basePrice, int level) {
  // Base 100 at level 3 gives (1 + 1.5) * 100 = 250; base 25 at level 1 gives 37.5, which is cut
  // to 37.
  const double p = (1.0 + 0.5 * static_cast<double>(level)) * static_cast<double>(basePrice);
  // Casting a double outside the range of int is undefined behaviour, so both ends are tested
  // before the cast.
  if (p >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (p <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(std::trunc(p));
}

int Goods::effectiveMaxLevel(int configured) {
  return configured == 3 ? 3 : Upgrades::kMaxLevel;
}

void Goods::start() {
  flag = std::string(Upgrades::flag(goodsName));
  if (engine::ui::Image* img = GoodsImage.get()) img->setSprite(Upgrades::picture(goodsName));
  if (engine::ui::Text* t = GoodsNameText.get()) t->setText(std::string(Upgrades::nameText(goodsName)));
  if (engine::ui::Text* t = GoodsDetails.get()) t->setText(std::string(Upgrades::detailsText(goodsName)));
  // A stored level outside the card's range shows as the nearest one; the store keeps its value.
  GoodsLevel = Upgrades::storedLevel(goodsName, effectiveMaxLevel(MaxLevel));
  GoodsPrice = priceFor(basePrice, GoodsLevel);
}

void Goods::applyMaxLevel() {
  // update() calls this every frame; the flag lets the pictures and the maximum be set only once.
  if (maxApplied_) return;
  maxApplied_ = true;
  if (MaxLevel == 3) {
    if (engine::ui::Image* bg = SiderBackgroud.get()) bg->setSprite(kLevel3Background);
    if (engine::ui::Image* fill = SiderImage.get()) fill->setSprite(kLevel3Fill);
  } else {
    MaxLevel = Upgrades::kMaxLevel;
  }
}

void Goods::update() {
  // Level 3 of 6 gives 0.5. A maximum of 0 would divide by zero, so it shows an empty bar.
  const float bar = MaxLevel != 0 ? static_cast<float>(GoodsLevel) / static_cast<float>(MaxLevel) : 0.0f;
  if (engine::ui::Slider* s = GoodsLevelSlider.get()) s->setValueWithoutNotify(bar);
  if (engine::ui::Image* fill = SiderImage.get()) fill->setFillAmount(bar);
  if (engine::ui::Text* t = GoodsPriceText.get())
    t->setText(GoodsLevel < MaxLevel ? std::to_string(GoodsPrice) : std::string("满级"));
  applyMaxLevel();
  if (engine::GameObject* v = video.get()) v->setActive(SavedProgress::coins() < GoodsPrice);
}

void Goods::LevelUp() {
  if (GoodsLevel >= MaxLevel) return;
  if (SavedProgress::coins() < GoodsPrice) {
    services::Constant* bridge = services::Constant::instance;
    if (!bridge) {
      engine::Log::warning("Goods: no host bridge (Constant) is live; no video to watch");
      return;
    }
    // The callback can come after the card is gone, so it holds a handle and then does nothing.
    engine::Handle<Goods> self(this);
    bridge->openVideo([self] {
      if (!self) return;
      Goods& g = *self;
      g.GoodsLevel += 1;
      if (services::Constant* c = services::Constant::instance) c->showTip("升级成功");
      g.GoodsPrice = priceFor(g.basePrice, g.GoodsLevel);
      engine::SettingsStore::current().setInt(Upgrades::levelKey(g.goodsName), g.GoodsLevel);
    });
    return;
  }
  // The price must be spent before it is recomputed: at base 100 and level 0 this takes 100 coins,
  // and only then does the price become 150.
  SavedProgress::addCoins(-GoodsPrice);
  GoodsLevel += 1;
  engine::Log::info("升级成功");
  GoodsPrice = priceFor(basePrice, GoodsLevel);
  engine::SettingsStore::current().setInt(Upgrades::levelKey(goodsName), GoodsLevel);
}

}  // namespace frontend
