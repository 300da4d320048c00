/*
 * Builds the map panel's widgets and ties them to MapMenu, MapCell and MapReward, which hold the
 * behaviour. The menu's pictures and list are set before the item count asks for cells, because
 * the cells read both through their menu handle. Button presses reach the components through
 * handles, so a callback that outlives its target does nothing.
 */
#include "frontend/MapWidgets.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CarouselList.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiFactory.h"
#include "frontend/MapMenu.h"
#include "frontend/PanelStyle.h"
#include "frontend/ShopIcons.h"

namespace frontend {

using engine::Color;
using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;
using ui::Placement;
using ui::UiFactory;

MapMenuParts buildMapMenu(Transform* canvas, std::vector<std::string> mapSprites,
                          std::vector<std::string> mapTemplates, std::vector<std::string> mapNames) {
  engine::Engine::BuildScope scope(engine::Engine::current());
  ShopIcons::registerAll();
  MapMenuParts parts;
  GameObject* panel = UiFactory::panel(canvas, "MapMenu", Placement::fill(), PanelStyle::kBackdrop);
  Transform* root = panel->transform();
  MapMenu* menu = panel->addComponent<MapMenu>();
  menu->canvasGroup = panel->addComponent<ui::CanvasGroup>();
  // An empty argument keeps the names the MapMenu constructor filled in. These names are also the
  // unlock keys, so passing other pictures changes where unlocks are looked up.
  if (!mapSprites.empty()) menu->mapSpriteArray = std::move(mapSprites);
  menu->mapTemplateArray = std::move(mapTemplates);
  parts.menu = menu;
  engine::Handle<MapMenu> self(menu);

  PanelStyle::header(root, "MapTitle", "地图");
  parts.closeButton = PanelStyle::closeButton(root, "MapCloseButton", [self] {
    if (self) self->CloseMenu();
  });

  ui::Image* view =
      UiFactory::image(root, "MapList", PanelStyle::centre({1340.0f, 380.0f}, {0.0f, 30.0f}), Color::clear);
  // Four cells of 300 with three gaps of 20 take 1260 of the view's 1340 units; the mask cuts off
  // what scrolling moves past the edge.
  view->gameObject()->addComponent<ui::RectMask>();
  ui::CarouselList* list = view->gameObject()->addComponent<ui::CarouselList>();
  const engine::Vec2 cellSize{300.0f, 320.0f};
  list->setCellSize(cellSize);
  list->setSpacing(20.0f);
  menu->list = list;
  const std::vector<std::string> names = std::move(mapNames);
  // The builder holds its own copy of the captions, since it can be called after this function has
  // returned.
  list->setCellBuilder([self, cellSize, names](Transform* content, int i) {
    UnlockCellParts c =
        PanelStyle::unlockCell(content, "MapCell" + std::to_string(i), cellSize, {280.0f, 210.0f});
    MapCell* cell = c.button->gameObject()->addComponent<MapCell>();
    cell->index = i;
    cell->menu = self;
    cell->videoIcon = c.video;
    cell->message = c.message;
    cell->image = c.background;
    cell->mapimage = c.picture;
    cell->checkImage = c.check;
    // With two names given, cells 2 and 3 keep the caption that unlockCell gave them.
    if (i < static_cast<int>(names.size())) c.caption->setText(names[static_cast<std::size_t>(i)]);
    engine::Handle<MapCell> h(cell);
    c.button->onClick.add([h] {
      if (h) h->press();
    });
    if (self) self->cells.emplace_back(cell);
    // The returned object must be the one carrying the MapCell: the refresh hook looks for the
    // component there and skips the cell when it finds none.
    return c.button->gameObject();
  });
  list->setOnRefreshCell([](GameObject* cell, int) {
    if (MapCell* c = cell ? cell->getComponent<MapCell>() : nullptr) c->refresh();
  });
  // Set after the builder and the refresh hook, so both are in place when cells are made.
  list->setItemCount(MapMenu::kMapCount);

  parts.rewardButton =
      UiFactory::button(root, "RandomMapButton", Placement::at({0.5f, 0.0f}, {340.0f, 84.0f}, {0.0f, 40.0f}),
                        "", PanelStyle::kVideo, Color::white);
  Transform* r = parts.rewardButton->transform();
  // The picture takes no raycasts, so a press on it reaches the button beneath.
  UiFactory::image(r, "Video", PanelStyle::centre({66.0f, 44.0f}, {-120.0f, 0.0f}), Color::white,
                   ShopIcons::kVideo)
      ->setRaycastTarget(false);
  UiFactory::text(r, "Text", PanelStyle::centre({230.0f, 70.0f}, {36.0f, 0.0f}), "随机地图", 32,
                  Color::white);
  // The reward sits on the button's own object, so when it deactivates that object the whole
  // button disappears with it.
  parts.reward = parts.rewardButton->gameObject()->addComponent<MapReward>();
  engine::Handle<MapReward> reward(parts.reward);
  parts.rewardButton->onClick.add([reward] {
    if (reward) reward->GetRandomMap();
  });
  return parts;
}

}  // namespace frontend
