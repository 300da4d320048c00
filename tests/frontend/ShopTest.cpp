/*
 * Tests the shop: the price formula by itself, then cards, buy buttons and coins working together
 * through the settings store. The fixture builds a panel and runs one frame, in which the cards
 * read their stored levels. Coins can therefore be set later, but a test that needs other levels
 * stores them first and builds a second panel.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "frontend/Goods.h"
#include "frontend/ShopMenu.h"
#include "frontend/ShopWidgets.h"
#include "frontend/Upgrades.h"
#include "tests/frontend/MenuTestUtil.h"

namespace {

using frontend::Goods;
using frontend::GoodsName;

TEST(GoodsPrice, GrowsByHalfTheBasePerLevelTruncated) {
  struct Case {
    int base, level, price;
  };
  // The price is base + base * level / 2, cut to a whole number: 333 at level 1 is 499.5 and gives
  // 499. The last case would be 8,000,000,000 and is held at the largest int instead of wrapping.
  const Case cases[] = {{100, 0, 100}, {100, 1, 150}, {100, 2, 200}, {100, 5, 350},
                        {333, 1, 499}, {1, 1, 1},     {150, 3, 375}, {2000000000, 6, 2147483647}};
  for (const Case& c : cases)
    EXPECT_EQ(Goods::priceFor(c.base, c.level), c.price) << c.base << " at " << c.level;
}

class Shop : public frontendtest::MenuTest {
 protected:
  Shop() {
    parts = frontend::buildShopMenu(canvas);
    frames(1);
  }
  // Relies on parts.cards following the order of GoodsName; the tests below use 0 for Speed, 1 for
  // Bigger, 2 for Magnet and 3 for Unmatched.
  Goods& card(GoodsName n) { return *parts.cards[static_cast<std::size_t>(n)]; }
  std::string priceLabel(GoodsName n) { return card(n).GoodsPriceText->text(); }
  // The video mark shows when the coins do not cover the price, so a press would then offer a
  // video instead of a purchase.
  bool badge(GoodsName n) { return card(n).video->activeSelf(); }
  void open() {
    parts.menu->OpenMenu();
    frames(1);
  }
  frontend::ShopMenuParts parts;
};

TEST_F(Shop, StartsHiddenAndReportsItsStateEachTimeItIsShown) {
  EXPECT_FALSE(parts.menu->gameObject()->activeSelf());
  EXPECT_EQ(hostStates(8), 0u) << "building the panel is not showing it";
  open();
  parts.menu->CloseMenu();
  // Gives the closing panel time to finish, so that the second opening counts as a new showing.
  frames(10);
  open();
  EXPECT_EQ(hostStates(8), 2u);
  EXPECT_NE(analytics().find("shop"), std::string::npos);
}

TEST_F(Shop, BuyingWithCoinsSpendsThePriceAndRaisesTheLevel) {
  store().setInt("Coins", 120);
  open();
  EXPECT_EQ(priceLabel(GoodsName::Speed), "100");
  EXPECT_FALSE(badge(GoodsName::Speed));
  parts.buyButtons[0]->click();
  frames(1);
  // The default of -1 tells a missing key from a stored zero.
  EXPECT_EQ(store().getInt("SpeedLevel", -1), 1);
  EXPECT_EQ(store().getInt("Coins", -1), 20);
  EXPECT_EQ(priceLabel(GoodsName::Speed), "150");
  EXPECT_TRUE(badge(GoodsName::Speed)) << "20 coins do not cover 150";
  EXPECT_EQ(loggedExactly("升级成功"), 1u);
}

TEST_F(Shop, ShortOfCoinsAVideoGrantsTheLevelAndKeepsTheCoins) {
  store().setInt("Coins", 50);
  store().setInt("MagnetLevel", 2);
  frontend::ShopMenuParts again = frontend::buildShopMenu(canvas);  // reads the stored level at start
  frames(1);
  again.menu->OpenMenu();
  frames(1);
  Goods& magnet = *again.cards[2];
  EXPECT_EQ(magnet.GoodsPrice, 400) << "base 200 at level 2";
  again.buyButtons[2]->click();
  EXPECT_EQ(store().getInt("MagnetLevel", -1), 3);
  EXPECT_EQ(store().getInt("Coins", -1), 50);
  // Base 200 at level 3 is 200 + 300.
  EXPECT_EQ(magnet.GoodsPrice, 500);
  EXPECT_EQ(logged(engine::LogLevel::Info, "openVideo"), 1u);
}

TEST_F(Shop, TheTopLevelReadsFullAndAPressDoesNothing) {
  // Far more than a further level would cost, so an unchanged balance shows that the top level
  // stopped the purchase and not a lack of coins.
  store().setInt("Coins", 100000);
  store().setInt("SpeedLevel", 6);
  store().setInt("UnmatchedLevel", 3);
  frontend::ShopMenuParts again = frontend::buildShopMenu(canvas);
  frames(1);
  again.menu->OpenMenu();
  frames(2);
  EXPECT_EQ(again.cards[0]->GoodsPriceText->text(), "满级");
  EXPECT_EQ(again.cards[3]->GoodsPriceText->text(), "满级") << "the Unmatched card stops at 3";
  EXPECT_EQ(again.cards[3]->SiderBackgroud->sprite(), Goods::kLevel3Background);
  again.buyButtons[0]->click();
  again.buyButtons[3]->click();
  EXPECT_EQ(store().getInt("Coins", -1), 100000);
  EXPECT_EQ(store().getInt("SpeedLevel", -1), 6);
}

TEST_F(Shop, ACardConfiguredWithAnotherTopLevelStopsAtSix) {
  store().setInt("BiggerLevel", 5);
  Goods* g = engine::GameObject::create("Card")->addComponent<Goods>();
  g->goodsName = GoodsName::Bigger;
  // Below the stored level of 5, so the checks show that the limit is put back to 6 when the card
  // starts and that the level is not cut to 4. The price label fits base 100: 100 + 250 = 350.
  g->MaxLevel = 4;
  g->GoodsPriceText = engine::ui::UiFactory::text(canvas, "Price", engine::ui::Placement::fill(), "", 20,
                                                  engine::Color::white);
  frames(2);
  EXPECT_EQ(g->MaxLevel, 6);
  EXPECT_EQ(g->GoodsLevel, 5);
  EXPECT_EQ(g->GoodsPriceText->text(), "350");
}

TEST_F(Shop, StoredLevelsTheGameNeverWritesShowTheNearestLevelAndStayStored) {
  // Three kinds of unusable value: below the range, above it and of another type. They read as 0,
  // as the top level and as 0.
  store().setInt("SpeedLevel", -7);
  store().setInt("BiggerLevel", 1000000000);
  store().setString("MagnetLevel", "lots");
  frontend::ShopMenuParts again = frontend::buildShopMenu(canvas);
  frames(1);
  again.menu->OpenMenu();
  frames(2);
  EXPECT_EQ(again.cards[0]->GoodsLevel, 0);
  EXPECT_EQ(again.cards[0]->GoodsPrice, 100);
  EXPECT_EQ(again.cards[1]->GoodsPriceText->text(), "满级");
  EXPECT_EQ(again.cards[2]->GoodsLevel, 0);
  // The limits apply only when reading, so the store keeps what it held.
  EXPECT_EQ(store().getInt("SpeedLevel", 0), -7);
  EXPECT_EQ(store().getInt("BiggerLevel", 0), 1000000000);
  EXPECT_EQ(logged(engine::LogLevel::Warning, "\"SpeedLevel\" -7"), 1u) << "logged once";
  EXPECT_FLOAT_EQ(frontend::Upgrades::bonus(GoodsName::Speed), 0.0f);
  // The bonus applies the same limit as the card: a stored billion counts as level 6, giving 0.21.
  EXPECT_FLOAT_EQ(frontend::Upgrades::bonus(GoodsName::Bigger), 6 * 0.035f);
}

TEST_F(Shop, TheFreeCoinsVideoPaysAThousand) {
  store().setInt("Coins", 5);
  open();
  parts.freeCoinsButton->click();
  EXPECT_EQ(store().getInt("Coins", -1), 1005);
}

}  // namespace
