/*
 * Builds the colour panel and the textured-skin shop above it, then wires their buttons to the
 * components that do the work. Pictures and icons are registered first, next come the carousel and
 * its cells, the two bottom buttons, and last the shop with its manager and card template.
 * Components receive their widgets through fields, and click callbacks reach components through
 * handles. The returned parts are plain pointers to objects in the scene and own nothing.
 */
#include "frontend/SkinWidgets.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CarouselList.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "frontend/Coins.h"
#include "frontend/PanelStyle.h"
#include "frontend/SavedProgress.h"
#include "frontend/ShopIcons.h"
#include "frontend/SkinMenu.h"
#include "frontend/SkinPictures.h"
#include "frontend/VideoSkins.h"

namespace frontend {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
namespace ui = engine::ui;
using ui::Placement;
using ui::UiFactory;

namespace {

ui::Button* wideButton(Transform* parent, const std::string& name, const Placement& p,
                       const std::string& text, Color colour, bool videoBadge) {
  // The button's own caption stays empty because the label is a separate child that can make room
  // for the badge. At width 340 the badge is centred at -120 and the 240-wide label moves 36 to
  // the right.
  ui::Button* b = UiFactory::button(parent, name, p, "", colour, Color::white);
  if (videoBadge)
    UiFactory::image(b->transform(), "Video",
                     PanelStyle::centre({66.0f, 44.0f}, {-p.size.x * 0.5f + 50.0f, 0.0f}), Color::white,
                     ShopIcons::kVideo)
        ->setRaycastTarget(false);
  UiFactory::text(
      b->transform(), "Text",
      PanelStyle::centre({p.size.x - 100.0f, p.size.y - 10.0f}, {videoBadge ? 36.0f : 0.0f, 0.0f}), text, 30,
      Color::white);
  return b;
}

videoSkins* buildCard(Transform* parent, int i) {
  const int columns = 8;
  const Vec2 size{150.0f, 220.0f};
  // Columns are centred around 0 and rows run downwards. Card 10 is in column 2 of row 1, so x =
  // (2 - 3.5) * 164 = -246 and y = 120 - 236 = -116.
  const float x = (static_cast<float>(i % columns) - (columns - 1) * 0.5f) * (size.x + 14.0f);
  const float y = 120.0f - static_cast<float>(i / columns) * (size.y + 16.0f);
  ui::Button* b = UiFactory::button(parent, "SkinCard" + std::to_string(i), PanelStyle::centre(size, {x, y}),
                                    "", PanelStyle::kCard, Color::white);
  Transform* t = b->transform();
  // Hides the caption made by the button factory, since the card has its own number and price
  // texts.
  if (Transform* label = t->find("Text")) label->gameObject()->setActive(false);
  videoSkins* card = b->gameObject()->addComponent<videoSkins>();
  ui::Image* icon =
      UiFactory::image(t, "SkinsIcon", PanelStyle::centre({126.0f, 126.0f}, {0.0f, 36.0f}), Color::white);
  // The pictures on the card ignore raycasts so that a press on them still reaches the button
  // beneath.
  icon->setRaycastTarget(false);
  card->SkinsIcon = icon;
  UiFactory::text(t, "Number", Placement::at({0.0f, 1.0f}, {40.0f, 30.0f}, {6.0f, -4.0f}),
                  std::to_string(i + 1), 20, Color::white);
  ui::Image* coin = UiFactory::image(t, "Coin", PanelStyle::centre({34.0f, 34.0f}, {-46.0f, -68.0f}),
                                     Color::white, ShopIcons::kCoin);
  coin->setRaycastTarget(false);
  // The coin and video marks are passed as whole objects, while the price is passed as a text
  // component and starts empty.
  card->coinsimage = coin->gameObject();
  card->PriceText = UiFactory::text(t, "PriceText", PanelStyle::centre({110.0f, 44.0f}, {14.0f, -68.0f}), "",
                                    26, PanelStyle::kGold);
  ui::Image* video = UiFactory::image(t, "Video", Placement::at({1.0f, 1.0f}, {54.0f, 36.0f}, {-4.0f, -4.0f}),
                                      Color::white, ShopIcons::kVideo);
  video->setRaycastTarget(false);
  card->video = video->gameObject();
  engine::Handle<videoSkins> h(card);
  b->onClick.add([h] {
    if (h) h->buySkinsButton();
  });
  return card;
}

}  // namespace

SkinMenuParts buildSkinMenu(Transform* canvas, const std::vector<Color>& palette, int skinCount) {
  engine::Engine::BuildScope scope(engine::Engine::current());
  // Registered before any widget below refers to a picture by name.
  ShopIcons::registerAll();
  SkinPictures::registerAll(skinCount);
  SkinMenuParts parts;
  GameObject* panel = UiFactory::panel(canvas, "SkinMenu", Placement::fill(), PanelStyle::kBackdrop);
  Transform* root = panel->transform();
  SkinMenu* menu = panel->addComponent<SkinMenu>();
  menu->canvasGroup = panel->addComponent<ui::CanvasGroup>();
  // markedColour() clamps to this copy and the cell builder captures another; both must come from
  // the same palette for an index to mean the same swatch.
  menu->palette = palette;
  parts.menu = menu;
  engine::Handle<SkinMenu> self(menu);

  PanelStyle::header(root, "SkinTitle", "颜色");
  parts.closeButton = PanelStyle::closeButton(root, "SkinCloseButton", [self] {
    if (self) self->CloseMenu();
  });

  // The clear image only provides the viewport, and its mask cuts off cells that scroll past the
  // edge. At 170 plus 16 spacing, about seven cells fit in 1340.
  ui::Image* view = UiFactory::image(root, "ColourList", PanelStyle::centre({1340.0f, 260.0f}, {0.0f, 90.0f}),
                                     Color::clear);
  view->gameObject()->addComponent<ui::RectMask>();
  ui::CarouselList* list = view->gameObject()->addComponent<ui::CarouselList>();
  const Vec2 cellSize{170.0f, 210.0f};
  list->setCellSize(cellSize);
  list->setSpacing(16.0f);
  menu->list = list;
  list->setCellBuilder([self, cellSize, palette](Transform* content, int i) {
    UnlockCellParts c =
        PanelStyle::unlockCell(content, "ColourCell" + std::to_string(i), cellSize, {140.0f, 140.0f});
    c.picture->setSprite(ShopIcons::kDisc);
    // A separate dark disc over the tinted one makes the swatch read as a ring.
    // SkinCell::refresh() colours only the picture below, so this disc keeps its colour.
    UiFactory::image(c.picture->transform(), "Opening", Placement::fill(26.0f), Color::fromBytes(14, 16, 28),
                     ShopIcons::kDisc)
        ->setRaycastTarget(false);
    SkinCell* cell = c.button->gameObject()->addComponent<SkinCell>();
    cell->index = i;
    // The index is unchecked here; it stays in range because the item count set below is the size
    // of this same palette.
    cell->swatch = palette[static_cast<std::size_t>(i)];
    cell->menu = self;
    cell->videoIcon = c.video;
    cell->message = c.message;
    cell->image = c.background;
    cell->mapimage = c.picture;
    cell->checkImage = c.check;
    engine::Handle<SkinCell> h(cell);
    c.button->onClick.add([h] {
      if (h) h->press();
    });
    return c.button->gameObject();
  });
  // SkinMenu::refreshCells() depends on this callback to redraw the check marks and tints after a
  // press.
  list->setOnRefreshCell([](GameObject* cell, int) {
    if (SkinCell* c = cell ? cell->getComponent<SkinCell>() : nullptr) c->refresh();
  });
  // Set last, so that any cell made for these items finds both the builder and the refresh
  // callback in place. An empty palette gives an empty list.
  list->setItemCount(static_cast<int>(palette.size()));

  // Two 340-wide buttons centred at -190 and 190 leave a gap of 40 in the middle.
  parts.rewardButton =
      wideButton(root, "RandomColourButton", Placement::at({0.5f, 0.0f}, {340.0f, 84.0f}, {-190.0f, 120.0f}),
                 "随机颜色", PanelStyle::kVideo, true);
  // The component sits on the button itself, so when SkinReward deactivates its own object the
  // button disappears with it.
  parts.reward = parts.rewardButton->gameObject()->addComponent<SkinReward>();
  engine::Handle<SkinReward> reward(parts.reward);
  parts.rewardButton->onClick.add([reward] {
    if (reward) reward->GetRandomSkin();
  });
  parts.skinShopButton =
      wideButton(root, "SkinShopButton", Placement::at({0.5f, 0.0f}, {340.0f, 84.0f}, {190.0f, 120.0f}),
                 "皮肤商店", Color::fromBytes(213, 64, 255), false);

  // The textured-skin shop, over the colour panel.
  GameObject* shop = UiFactory::panel(root, "VideoSkinsParent", Placement::fill(), PanelStyle::kBackdrop);
  parts.skinShop = shop;
  // The menu needs the container too, because onOpen() hides it to start each visit at the
  // colours.
  menu->skinShop = shop;
  Transform* s = shop->transform();
  // Placed on the panel instead of the container, so the object being switched off does not carry
  // the component that switches it on.
  SkinShop* opener = panel->addComponent<SkinShop>();
  opener->shop = shop;
  engine::Handle<SkinShop> openerRef(opener);
  parts.skinShopButton->onClick.add([openerRef] {
    if (openerRef) openerRef->openSkinShop();
  });
  PanelStyle::header(s, "SkinShopTitle", "皮肤商店");
  parts.skinShopClose = PanelStyle::closeButton(s, "SkinShopCloseButton", [openerRef] {
    if (openerRef) openerRef->closeSkinShop();
  });
  Coins* balance = shop->addComponent<Coins>();
  balance->CoinsText = PanelStyle::coinBalance(s, "SkinShopCoins", ShopIcons::kCoin);

  GameObject* managerObject = GameObject::create("VideoSkinsManager", s);
  // Stretched over the whole shop, so the cards' centre-based positions are relative to the shop's
  // centre.
  ui::RectTransform::of(managerObject)
      ->set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  GameObject* cards = GameObject::create("Cards", managerObject->transform());
  ui::RectTransform::of(cards)->set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  VideoSkinsManager* manager = managerObject->addComponent<VideoSkinsManager>();
  manager->SkinsCount = skinCount;
  // The manager gets the function, not finished cards, so buildCard must manage with just a parent
  // and an index and return the card component.
  manager->SkinsTemplate = buildCard;
  parts.skins = manager;
  engine::Handle<VideoSkinsManager> managerRef(manager);
  parts.freeSkinButton =
      wideButton(s, "FreeSkinButton", Placement::at({0.5f, 0.0f}, {340.0f, 84.0f}, {0.0f, 40.0f}), "免费皮肤",
                 PanelStyle::kVideo, true);
  parts.freeSkinButton->onClick.add([managerRef] {
    if (managerRef) managerRef->getVideoSkin();
  });
  return parts;
}

}  // namespace frontend
