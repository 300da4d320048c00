/*
 * Turns a press on a map cell into a stored choice and a rebuilt city, or, on a locked map, into a
 * video offer that ends in an unlock. The store carries the choice: MapCell::press writes it, then
 * MapMenu::checkUpdate and the cells' marks read it back through MainScroller::currentMap.
 * builtMap_ and mapObject together tell which city stands, so choosing the same map again builds
 * nothing. MapReward works beside the cells, drawing from its own list of locked maps.
 */
#include "frontend/MapMenu.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "frontend/MainScroller.h"
#include "frontend/SaveKeys.h"
#include "frontend/SavedProgress.h"
#include "services/Constant.h"
#include "services/HostState.h"

namespace frontend {

using engine::GameObject;
using engine::Log;

MapMenu* MapMenu::Instance = nullptr;

// ---- cell ----

std::string MapCell::unlockKey() const {
  // A cell without a menu, or with an index past the pictures, falls back to the standard key of
  // its map number.
  const MapMenu* m = menu.get();
  if (m && index >= 0 && index < static_cast<int>(m->mapSpriteArray.size()))
    return m->mapSpriteArray[static_cast<std::size_t>(index)];
  return SaveKeys::mapUnlock(index);
}

void MapCell::start() {
  // Map 0's unlock is written before the badge test below, so an empty store does not leave a
  // video badge on its cell.
  engine::SettingsStore::current().setInt(SaveKeys::mapUnlock(0), 1);
  if (GameObject* v = videoIcon.get(); v && UnlockRegister{unlockKey()}.have()) v->setActive(false);
}

// The tint follows the carousel's selection, the mark follows the stored map. With map 0 stored
// and a press on locked map 2, cell 2 is tinted while cell 0 keeps the mark.
void MapCell::refresh() {
  if (engine::ui::Text* t = message.get()) t->setText(std::to_string(index + 1));
  const MapMenu* m = menu.get();
  const engine::ui::CarouselList* carousel = m ? m->list.get() : nullptr;
  if (engine::ui::Image* bg = image.get())
    bg->setColor(carousel && carousel->selectedIndex() == index ? MapMenu::kSelectedTint
                                                                : MapMenu::kOtherTint);
  if (engine::ui::Image* pic = mapimage.get(); pic && m && index < static_cast<int>(m->mapSpriteArray.size()))
    pic->setSprite(m->mapSpriteArray[static_cast<std::size_t>(index)]);
  if (GameObject* c = checkImage.get()) c->setActive(MainScroller::currentMap() == index);
}

void MapCell::press() {
  Log::info("----------" + std::to_string(index));
  MapMenu* m = menu.get();
  if (m)
    if (engine::ui::CarouselList* carousel = m->list.get()) carousel->select(index);
  const std::string key = unlockKey();
  if (UnlockRegister{key}.have()) {
    engine::SettingsStore& store = engine::SettingsStore::current();
    // Both keys are written before the calls below, because the marks and checkUpdate read the
    // chosen map from the store.
    store.setInt(SaveKeys::kMapScrollerIndex, index);
    store.setInt(SaveKeys::kMapIndexSelect, index);
    if (m) {
      m->refreshCells();
      m->checkUpdate();
      if (m->refreshModes) m->refreshModes();
    } else {
      refresh();
    }
    return;
  }
  engine::Handle<MapCell> self(this);
  // The key is captured by value and the unlock stands outside the handle test, so the reward is
  // kept even if the cell is gone by the time the callback runs.
  services::Constant::openVideoFor("MapCell", [self, key] {
    if (self)
      if (GameObject* v = self->videoIcon.get()) v->setActive(false);
    UnlockRegister{key}.setHave(true);
  });
}

// ---- panel ----

MapMenu::MapMenu() {
  openScreenView = "map";
  openHostState = services::HostState::CityMaps;
  for (int i = 0; i < kMapCount; ++i) mapSpriteArray.push_back(SaveKeys::mapUnlock(i));
}

void MapMenu::awake() {
  Instance = this;
}

void MapMenu::onDestroy() {
  // When a newer panel has already taken Instance, destroying the older one must not clear it.
  if (Instance == this) Instance = nullptr;
}

void MapMenu::adoptBuiltMap(GameObject* city, int m) {
  mapObject = city;
  // A null city records -1, so the next checkUpdate builds one.
  builtMap_ = city ? m : -1;
}

void MapMenu::refreshCells() {
  if (engine::ui::CarouselList* carousel = list.get()) carousel->refresh();
}

void MapMenu::start() {
  started_ = true;
  if (engine::ui::CarouselList* carousel = list.get()) {
    const int count = carousel->itemCount();
    if (count > 0) {
      const int stored = SavedProgress::mapScrollerIndex();
      // With four cells a stored 7 selects cell 3. An empty list is skipped above, since the upper
      // bound would then be -1, below the lower one.
      const int index = std::clamp(stored, 0, count - 1);
      if (index != stored)
        SavedProgress::warnOnce("range:mapScrollerIndex",
                                "\"mapScrollerIndex\" holds " + std::to_string(stored) + ", outside 0.." +
                                    std::to_string(count - 1) + "; the map list shows " +
                                    std::to_string(index));
      carousel->select(index, false);
    }
  } else {
    Log::warning("MapMenu: no carousel list; the maps cannot be chosen");
  }
  // The city does not depend on the list, so it is built even when no carousel is set.
  checkUpdate();
  hideAtStart();
}

void MapMenu::onOpen() {
  FadePanel::onOpen();
  if (engine::ui::CarouselList* carousel = list.get(); carousel && carousel->itemCount() > 0)
    carousel->select(std::clamp(SavedProgress::mapScrollerIndex(), 0, carousel->itemCount() - 1));
}

void MapMenu::checkUpdate() {
  const int m = MainScroller::currentMap();
  // The number alone is not enough: if the city object has gone, the same map has to be built
  // again.
  if (builtMap_ == m && mapObject) return;
  if (GameObject* old = mapObject.get()) engine::Engine::current().destroy(old);
  mapObject.reset();
  // Reset before the attempts below, so a failed build leaves -1 and the next call tries again
  // instead of taking the map as built.
  builtMap_ = -1;
  if (clearEdibles) clearEdibles();
  // currentMap answers 0 to 3, so only the upper end needs a test; with two templates, map 2 ends
  // here.
  if (m >= static_cast<int>(mapTemplateArray.size())) {
    Log::error("MapMenu: no city template for map " + std::to_string(m));
    return;
  }
  GameObject* city =
      engine::Engine::current().templates().instantiate(mapTemplateArray[static_cast<std::size_t>(m)]);
  if (!city) {
    Log::error("MapMenu: the city template \"" + mapTemplateArray[static_cast<std::size_t>(m)] +
               "\" builds nothing");
    return;
  }
  city->setName("map" + std::to_string(m));
  adoptBuiltMap(city, m);
}

// ---- random reward ----

void MapReward::start() {
  // Map 0 is left out because it is always unlocked. The list is taken once, and an unlock through
  // a MapCell does not touch it.
  listMap = stillLocked({SaveKeys::mapUnlock(1), SaveKeys::mapUnlock(2), SaveKeys::mapUnlock(3)});
  if (listMap.empty()) gameObject()->setActive(false);
}

void MapReward::GetRandomMap() {
  engine::Handle<MapReward> self(this);
  services::Constant::openVideoFor("MapReward", [self] {
    if (!self) return;
    drawRandomUnlock(self->listMap, kAlreadyMessage);
    if (self->listMap.empty()) self->gameObject()->setActive(false);
  });
}

}  // namespace frontend
