/*
 * Presses colour cells, skin cards and buttons on a built colour panel and compares what the
 * widgets show with the values in the settings store. The fixture builds nothing by itself: a test
 * writes the saved values it needs, then calls build() so that the panel starts from them, then
 * openShop() if it uses cards. Cell numbers index the palette, which follows the order of the key
 * lists. The price bands and the drawn pictures are checked without a panel.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/TextureLibrary.h"
#include "frontend/SaveKeys.h"
#include "frontend/SkinMenu.h"
#include "frontend/SkinPictures.h"
#include "frontend/SkinWidgets.h"
#include "frontend/VideoSkins.h"
#include "tests/frontend/MenuTestUtil.h"

namespace {

using frontend::SkinCell;
using frontend::videoSkins;
using frontend::VideoSkinsManager;

// Takes eight hex digits as red, green, blue and alpha: "FF2D2DFF" gives 255, 45, 45, 255. With
// six digits the alpha pair is empty and std::stoi throws.
engine::Color fromHex(std::string_view hex) {
  auto byte = [&](std::size_t i) {
    return static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  };
  return engine::Color::fromBytes(byte(0), byte(2), byte(4), byte(6));
}

// The colour panel over the eleven colours of the unlock keys, in key order, with eight textured skins.
class Skins : public frontendtest::MenuTest {
 protected:
  void build() {
    // Free colours go in first, so cells 0 to 3 are free and 4 to 10 need a video.
    for (std::string_view k : frontend::SaveKeys::kFreeColours) palette.push_back(fromHex(k));
    for (std::string_view k : frontend::SaveKeys::kVideoColours) palette.push_back(fromHex(k));
    parts = frontend::buildSkinMenu(canvas, palette, 12);
    frames(1);
    parts.menu->OpenMenu();
    frames(1);
  }
  // Looked up again on each call; the index is not checked and must stay below the eleven cells.
  SkinCell& cell(int i) { return *e.findObjectsOfType<SkinCell>()[static_cast<std::size_t>(i)]; }
  bool badge(int i) { return cell(i).videoIcon->activeSelf(); }
  bool marked(int i) { return cell(i).checkImage->activeSelf(); }
  void openShop() {
    parts.skinShopButton->click();
    frames(2);
  }
  videoSkins& card(int i) { return *parts.skins->card(i); }

  std::vector<engine::Color> palette;
  frontend::SkinMenuParts parts;
};

TEST_F(Skins, AFreshProfileHasTheFourFreeColoursAndTheFirstChosen) {
  build();
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(badge(i)) << i;
  for (int i = 4; i < 11; ++i) EXPECT_TRUE(badge(i)) << i;
  EXPECT_TRUE(marked(0));
  EXPECT_EQ(store().getInt("FF2D2DFF", 0), 1);
  EXPECT_EQ(cell(10).message->text(), "11");
  EXPECT_FALSE(parts.skins->SelectSkins);
  EXPECT_EQ(hostStates(9), 1u);
}

TEST_F(Skins, AColourPressUnlocksOrChoosesAndAlwaysDropsTheTexturedSkin) {
  store().setInt("35FF57FF", 1);  // colour 6 was unlocked before
  build();
  struct Case {
    int cell;
    bool chosen;  // else unlocked by its video and left unchosen
  };
  // Cell 2 is free and gets chosen; 4 is locked, so its first press just unlocks it; 5 was
  // unlocked in the store; 4 comes back and is now chosen. The stored choice goes 0, 2, 2, 5, 4.
  const Case cases[] = {{2, true}, {4, false}, {5, true}, {4, true}};
  for (const Case& c : cases) {
    const int before = store().getInt("skinIndexSelect", 0);
    // Set again before every press, so each case has a textured skin to drop.
    store().setInt("SelectSkinIndex", 3);
    parts.skins->SelectSkins = true;
    cell(c.cell).press();
    frames(1);
    EXPECT_EQ(store().getInt("skinIndexSelect", 0), c.chosen ? c.cell : before) << c.cell;
    EXPECT_EQ(store().getInt(frontend::SaveKeys::colourUnlock(palette[static_cast<std::size_t>(c.cell)]), 0),
              1);
    EXPECT_FALSE(badge(c.cell)) << c.cell;
    EXPECT_EQ(marked(c.cell), c.chosen) << c.cell;
    EXPECT_EQ(store().getInt("SelectSkinIndex", 0), -1) << "any colour press drops the textured skin";
    EXPECT_FALSE(parts.skins->SelectSkins) << c.cell;
  }
}

TEST_F(Skins, TheRandomColourSkipsAnAlreadyUnlockedDrawAndHidesWhenAllAreUnlocked) {
  // Every unlockable colour but the last is unlocked: the reward lists one.
  for (std::size_t i = 0; i + 1 < frontend::SaveKeys::kVideoColours.size(); ++i)
    store().setInt(frontend::SaveKeys::kVideoColours[i], 1);
  build();
  ASSERT_EQ(parts.reward->listSkin.size(), 1u);
  store().setInt("40EFFFFF", 1);  // unlocked on its cell after the list was made
  // The list still holds a colour that the store now calls unlocked, so this click logs a message
  // and leaves the list as it was.
  parts.rewardButton->click();
  EXPECT_EQ(loggedExactly("已获得该皮肤"), 1u);
  EXPECT_EQ(parts.reward->listSkin.size(), 1u);
  // Locked again, the same entry can be won; it was the last one, so the reward hides.
  store().setInt("40EFFFFF", 0);
  parts.rewardButton->click();
  EXPECT_EQ(store().getInt("40EFFFFF", 0), 1);
  EXPECT_FALSE(parts.reward->gameObject()->activeSelf());
}

// Both ends of the nine-index bands are checked: 8 still costs 500 and 9 costs 1000.
TEST(SkinPrices, FollowTheIndexBands) {
  const std::pair<int, int> cases[] = {{0, 500},   {8, 500},   {9, 1000},  {17, 1000},  {18, 2000},
                                       {26, 2000}, {27, 5000}, {35, 5000}, {36, 10000}, {99, 10000}};
  for (auto [index, price] : cases) EXPECT_EQ(VideoSkinsManager::priceFor(index), price) << index;
}

TEST_F(Skins, ACardIsBoughtWithCoinsOrAVideoAndChosenByASecondPress) {
  // One coin short for card 9 but enough for card 3 at 500, so one balance covers both ways of
  // buying and ends at 499.
  store().setInt("Coins", 999);
  build();
  openShop();
  EXPECT_EQ(card(9).PriceText->text(), "1000");
  EXPECT_TRUE(card(9).video->activeSelf()) << "999 coins do not cover 1000";
  card(9).buySkinsButton();
  frames(1);
  EXPECT_TRUE(card(9).Purchased);
  EXPECT_EQ(store().getInt("Skin9", 0), 1);
  EXPECT_EQ(store().getInt("Coins", 0), 999) << "the video path spends nothing";
  EXPECT_EQ(loggedExactly("购买成功"), 1u);

  card(3).buySkinsButton();
  frames(1);
  EXPECT_EQ(store().getInt("Coins", 0), 499);
  EXPECT_EQ(card(3).PriceText->text(), "选择") << "buying does not choose";
  EXPECT_FALSE(card(3).coinsimage->activeSelf());
  card(3).buySkinsButton();
  frames(1);
  EXPECT_EQ(card(3).PriceText->text(), "已选择");
  EXPECT_EQ(store().getInt("SelectSkinIndex", -1), 3);
  // Card 9 was bought through the video above, so this press chooses it and takes the choice from
  // card 3.
  card(9).buySkinsButton();
  frames(1);
  EXPECT_EQ(card(3).PriceText->text(), "选择") << "one skin is chosen at a time";
  EXPECT_EQ(store().getInt("SelectSkinIndex", -1), 9);
}

TEST_F(Skins, TheFreeSkinButtonUnlocksTheFirstCardNotBought) {
  store().setInt("Skin0", 1);
  build();
  openShop();
  // No frame runs between the click and the checks, so the unlock must be written during the
  // click.
  parts.freeSkinButton->click();
  EXPECT_EQ(store().getInt("Skin1", 0), 1);
  EXPECT_EQ(store().getInt("Skin2", 0), 0);
}

TEST_F(Skins, StoredChoicesTheGameNeverWritesShowTheNearestStateAndStayStored) {
  // 40 lies past the last cell, 10, and 77 past the last card, 11. The colour falls back to the
  // nearest cell, the skin to none chosen with one warning.
  store().setInt("skinIndexSelect", 40);
  store().setInt("SelectSkinIndex", 77);
  store().setInt("skinScrollerIndex", -5);
  store().setString("2291FFFF", "yes");
  build();
  openShop();
  EXPECT_TRUE(marked(10)) << "the nearest colour is marked";
  EXPECT_TRUE(badge(4)) << "a key of the wrong type reads as locked";
  for (int i = 0; i < 12; ++i) EXPECT_FALSE(card(i).Selected) << i;
  EXPECT_EQ(store().getInt("skinIndexSelect", 0), 40);
  EXPECT_EQ(store().getInt("SelectSkinIndex", 0), 77);
  EXPECT_EQ(logged(engine::LogLevel::Warning, "\"SelectSkinIndex\" 77"), 1u);
}

TEST(SkinPictures, SixteenPatternsAllDiffer) {
  std::vector<std::vector<std::uint8_t>> seen;
  for (int i = 0; i < 20; ++i) {
    std::vector<std::uint8_t> px = frontend::SkinPictures::draw(i);
    // Size is asserted first, since buffers of different lengths would count as different
    // pictures.
    ASSERT_EQ(px.size(),
              static_cast<std::size_t>(frontend::SkinPictures::kSize * frontend::SkinPictures::kSize * 4));
    // Compares with all earlier pictures, 190 pairs for indices 0 to 19, before px is moved away.
    for (const auto& other : seen) EXPECT_NE(px, other) << "skin " << i + 1;
    seen.push_back(std::move(px));
  }
}

}  // namespace
