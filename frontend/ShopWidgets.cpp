/*
 * Builds the city shop as a tree of UI objects and wires it to its components. ShopMenu sits on
 * the full-screen panel and handles closing and free coins, while each of the five cards carries a
 * Goods component that is given its settings, its texts and images, and its buy button's click.
 * The pictures are registered first because the images refer to them by name. The returned parts
 * give the caller the menu, cards and buttons without a search through the tree.
 */
#include "frontend/ShopWidgets.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "frontend/Goods.h"
#include "frontend/PanelStyle.h"
#include "frontend/ShopIcons.h"
#include "frontend/ShopMenu.h"

namespace frontend {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
namespace ui = engine::ui;
using ui::Placement;
using ui::UiFactory;

namespace {

// Base price of each card, in GoodsName order; the top levels come from the upgrade table.
constexpr std::array<int, 5> kBasePrices{100, 150, 200, 120, 180};

}  // namespace

ShopMenuParts buildShopMenu(Transform* canvas) {
  engine::Engine::BuildScope scope(engine::Engine::current());
  ShopIcons::registerAll();
  ShopMenuParts parts;
  GameObject* panel = UiFactory::panel(canvas, "ShopMenu", Placement::fill(), PanelStyle::kBackdrop);
  Transform* root = panel->transform();
  ShopMenu* menu = panel->addComponent<ShopMenu>();
  menu->canvasGroup = panel->addComponent<ui::CanvasGroup>();
  parts.menu = menu;
  // Handlers run long after this function, so they hold a handle and test it before each use.
  engine::Handle<ShopMenu> self(menu);

  PanelStyle::header(root, "ShopTitle", "商店");
  parts.closeButton = PanelStyle::closeButton(root, "ShopCloseButton", [self] {
    if (self) self->CloseMenu();
  });
  menu->coinsText = PanelStyle::coinBalance(root, "ShopCoins", ShopIcons::kCoin);

  const float cardW = 240.0f, cardH = 420.0f, gap = 14.0f;
  for (int i = 0; i < 5; ++i) {
    // i serves as the GoodsName value and as the index into the prices, cards and buyButtons, so
    // the enumerators must run from 0 to 4 in that order.
    const GoodsName name = static_cast<GoodsName>(i);
    const std::string flag(Upgrades::flag(name));
    // Centres the row on the middle card: x is -508, -254, 0, 254 and 508, and the whole row is 5
    // * 240 + 4 * 14 = 1256 wide.
    const float x = (static_cast<float>(i) - 2.0f) * (cardW + gap);
    GameObject* card = UiFactory::panel(root, flag + "Card", PanelStyle::centre({cardW, cardH}, {x, 10.0f}),
                                        PanelStyle::kCard);
    Transform* c = card->transform();
    Goods* goods = card->addComponent<Goods>();
    goods->goodsName = name;
    goods->basePrice = kBasePrices[static_cast<std::size_t>(i)];
    goods->MaxLevel = Upgrades::topLevel(name);
    ui::Image* picture =
        UiFactory::image(c, "GoodsImage", PanelStyle::centre({120.0f, 120.0f}, {0.0f, 128.0f}), Color::white);
    picture->setPreserveAspect(true);
    picture->setRaycastTarget(false);
    goods->GoodsImage = picture;
    // Name, description and price start blank; Goods holds the text objects to fill.
    goods->GoodsNameText = UiFactory::text(c, "GoodsName", PanelStyle::centre({220.0f, 44.0f}, {0.0f, 42.0f}),
                                           "", 32, Color::white);
    goods->GoodsDetails = UiFactory::text(
        c, "GoodsDetails", PanelStyle::centre({216.0f, 56.0f}, {0.0f, -4.0f}), "", 19, PanelStyle::kCaption);

    ui::Slider* bar =
        UiFactory::slider(c, "GoodsLevelSlider", PanelStyle::centre({210.0f, 28.0f}, {0.0f, -58.0f}),
                          Color::white, Color::white, false);
    // The slider serves as a display here, so it takes no input and shows no state change.
    bar->setInteractable(false);
    bar->setTransition(ui::Selectable::Transition::None);
    ui::Image* bg = bar->gameObject()->getComponent<ui::Image>();
    // Each card starts with the six-level pictures whatever its MaxLevel; Goods receives both
    // images below, so they can be swapped.
    bg->setSprite(ShopIcons::kLevel6Background);
    // Fetched before the slider's fill rect is cleared, because the slider is the way to reach it.
    ui::Image* fill = bar->fillRect()->gameObject()->getComponent<ui::Image>();
    // The cells keep their shape: the fill shows the left part of the full picture instead of squeezing it.
    bar->setFillRect(nullptr);
    // Stretched over its whole parent with no inset, since the slider no longer sizes it.
    ui::RectTransform::of(fill->gameObject())
        ->set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    fill->setSprite(ShopIcons::kLevel6Fill);
    // Cutting instead of scaling suits the cell layout: at amount k / n the cut falls in the gap
    // after cell k. With 3 of 6 it is at pixel 128, between cells ending at 125 and starting at
    // 131.
    fill->setType(ui::Image::Type::Filled);
    fill->setFillMethod(ui::Image::FillMethod::Horizontal);
    fill->setFillAmount(0.0f);
    fill->setRaycastTarget(false);
    goods->GoodsLevelSlider = bar;
    goods->SiderBackgroud = bg;
    goods->SiderImage = fill;

    // Declared inside the loop, so each button's handler keeps its own card.
    engine::Handle<Goods> g(goods);
    ui::Button* buy =
        UiFactory::button(c, flag + "Button", PanelStyle::centre({204.0f, 72.0f}, {0.0f, -140.0f}), "",
                          PanelStyle::kBuy, Color::white, [g] {
                            if (g) g->LevelUp();
                          });
    ui::Image* coin =
        UiFactory::image(buy->transform(), "Coin", PanelStyle::centre({40.0f, 40.0f}, {-62.0f, 0.0f}),
                         Color::white, ShopIcons::kCoin);
    coin->setRaycastTarget(false);
    goods->GoodsPriceText =
        UiFactory::text(buy->transform(), "GoodsPrice", PanelStyle::centre({130.0f, 60.0f}, {20.0f, 0.0f}),
                        "", 32, Color::white);
    // Sits over the button's top right corner: the badge reaches x = 119 and y = 48, while the
    // button ends at 102 and 36.
    ui::Image* video =
        UiFactory::image(buy->transform(), "Video", PanelStyle::centre({54.0f, 36.0f}, {92.0f, 30.0f}),
                         Color::white, ShopIcons::kVideo);
    video->setRaycastTarget(false);
    goods->video = video->gameObject();
    parts.cards[static_cast<std::size_t>(i)] = goods;
    parts.buyButtons[static_cast<std::size_t>(i)] = buy;
  }

  // The click itself adds no coins; VideoRewardCoins passes the reward on as a callback for the
  // video.
  parts.freeCoinsButton =
      UiFactory::button(root, "FreeCoinsButton", Placement::at({0.5f, 0.0f}, {340.0f, 84.0f}, {0.0f, 40.0f}),
                        "", PanelStyle::kVideo, Color::white, [self] {
                          if (self) self->VideoRewardCoins();
                        });
  Transform* f = parts.freeCoinsButton->transform();
  UiFactory::image(f, "Video", PanelStyle::centre({66.0f, 44.0f}, {-120.0f, 0.0f}), Color::white,
                   ShopIcons::kVideo)
      ->setRaycastTarget(false);
  // The amount is written out here, so it must be changed together with ShopMenu::kVideoCoins.
  UiFactory::text(f, "Text", PanelStyle::centre({230.0f, 70.0f}, {36.0f, 0.0f}), "免费金币 +1000", 32,
                  Color::white);
  return parts;
}

}  // namespace frontend
