/*
 * Runs the colour list, the random unlock and the way into the textured-skin shop, with the
 * settings store as the shared record. A press on a cell moves the carousel; an unlocked colour
 * then has its index stored and the cells redrawn, while a locked one asks for a video whose
 * callback writes the unlock. Cells keep no selected state of their own: refresh() works it out
 * from the carousel and the stored index.
 */
#include "frontend/SkinMenu.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "frontend/SaveKeys.h"
#include "frontend/SavedProgress.h"
#include "frontend/VideoSkins.h"
#include "services/Constant.h"
#include "services/HostState.h"

namespace frontend {

using engine::GameObject;
using engine::Log;

SkinMenu* SkinMenu::Instance = nullptr;

namespace {

// Any colour press drops the textured skin.
void dropTexturedSkin() {
  // The manager may be absent, but the stored index is reset to -1 regardless.
  if (VideoSkinsManager* m = VideoSkinsManager::instance) m->SelectSkins = false;
  engine::SettingsStore::current().setInt(SaveKeys::kSelectSkinIndex, -1);
}

}  // namespace

// ---- cell ----

std::string SkinCell::unlockKey() const {
  return SaveKeys::colourUnlock(swatch);
}

void SkinCell::start() {
  // Every cell writes the same constant 1, so repeating it per cell changes nothing.
  for (std::string_view key : SaveKeys::kFreeColours) engine::SettingsStore::current().setInt(key, 1);
}

void SkinCell::update() {
  // Polled each frame, so an unlock made elsewhere, such as by the random reward, clears the icon
  // without a notification.
  if (GameObject* v = videoIcon.get()) v->setActive(!UnlockRegister{unlockKey()}.have());
}

void SkinCell::refresh() {
  if (engine::ui::Text* t = message.get()) t->setText(std::to_string(index + 1));
  if (engine::ui::Image* pic = mapimage.get()) pic->setColor(swatch);
  const SkinMenu* m = menu.get();
  const engine::ui::CarouselList* carousel = m ? m->list.get() : nullptr;
  // The tint follows the carousel and the check mark follows the stored colour, so pressing a
  // locked cell moves the first but not the second.
  if (engine::ui::Image* bg = image.get())
    bg->setColor(carousel && carousel->selectedIndex() == index ? SkinMenu::kSelectedTint
                                                                : SkinMenu::kOtherTint);
  if (GameObject* c = checkImage.get()) c->setActive(m && m->markedColour() == index);
}

void SkinCell::press() {
  SkinMenu* m = menu.get();
  if (m)
    if (engine::ui::CarouselList* carousel = m->list.get()) carousel->select(index);
  const std::string key = unlockKey();
  if (UnlockRegister{key}.have()) {
    engine::SettingsStore& store = engine::SettingsStore::current();
    // Stored before the redraw, because the cells find their check mark through markedColour(),
    // which reads the saved index.
    store.setInt(SaveKeys::kSkinScrollerIndex, index);
    store.setInt(SaveKeys::kSkinIndexSelect, index);
    if (m)
      m->refreshCells();
    else
      refresh();
  } else {
    // The key is captured by value, so the unlock is still recorded when the cell no longer
    // exists.
    engine::Handle<SkinCell> self(this);
    services::Constant::openVideoFor("SkinCell", [self, key] {
      if (self)
        if (GameObject* v = self->videoIcon.get()) v->setActive(false);
      UnlockRegister{key}.setHave(true);
    });
  }
  dropTexturedSkin();
}

// ---- panel ----

SkinMenu::SkinMenu() {
  openScreenView = "skin";
  openHostState = services::HostState::CitySkins;
}

void SkinMenu::awake() {
  Instance = this;
}

void SkinMenu::onDestroy() {
  // A newer panel may already have taken the slot, and it must not be cleared by the older one.
  if (Instance == this) Instance = nullptr;
}

int SkinMenu::markedColour() const {
  const int stored = SavedProgress::skinIndexSelect();
  // With no colours there is no valid clamp range, and -1 matches no cell. Otherwise a stored 12
  // in a 10-colour palette is marked as 9.
  if (palette.empty()) return -1;
  const int marked = std::clamp(stored, 0, static_cast<int>(palette.size()) - 1);
  if (marked != stored)
    SavedProgress::warnOnce("palette:skinIndexSelect",
                            "\"skinIndexSelect\" " + std::to_string(stored) + " is no colour of the " +
                                std::to_string(palette.size()) + "-colour palette; the player plays colour " +
                                std::to_string(marked));
  return marked;
}

void SkinMenu::refreshCells() {
  if (engine::ui::CarouselList* carousel = list.get()) carousel->refresh();
}

void SkinMenu::start() {
  if (engine::ui::CarouselList* carousel = list.get()) {
    const int count = carousel->itemCount();
    // std::clamp needs an upper bound no lower than 0, so an empty list is left alone.
    if (count > 0) {
      const int stored = SavedProgress::skinScrollerIndex();
      const int index = std::clamp(stored, 0, count - 1);
      if (index != stored)
        SavedProgress::warnOnce("range:skinScrollerIndex",
                                "\"skinScrollerIndex\" holds " + std::to_string(stored) + ", outside 0.." +
                                    std::to_string(count - 1) + "; the colour list shows " +
                                    std::to_string(index));
      carousel->select(index, false);
    }
    // Added after the saved position is restored, so that first selection is not logged.
    carousel->onSelectionChanged.add(
        [](int index) { engine::Log::info("Selected item info: index " + std::to_string(index)); });
  } else {
    Log::warning("SkinMenu: no carousel list; the colours cannot be chosen");
  }
  hideAtStart();
}

void SkinMenu::onOpen() {
  FadePanel::onOpen();
  if (GameObject* shop = skinShop.get()) shop->setActive(false);
  // Clamped again because this reads the raw stored value; start() corrects only what it shows,
  // not the store.
  if (engine::ui::CarouselList* carousel = list.get(); carousel && carousel->itemCount() > 0)
    carousel->select(std::clamp(SavedProgress::skinScrollerIndex(), 0, carousel->itemCount() - 1));
}

// ---- random reward ----

void SkinReward::start() {
  std::vector<std::string> keys(SaveKeys::kVideoColours.begin(), SaveKeys::kVideoColours.end());
  // Taken once at start; later draws work on this same list.
  listSkin = stillLocked(keys);
  if (listSkin.empty()) gameObject()->setActive(false);
}

void SkinReward::GetRandomSkin() {
  engine::Handle<SkinReward> self(this);
  services::Constant::openVideoFor("SkinReward", [self] {
    if (!self) return;
    // The draw receives the member list itself, and the emptiness check after it decides whether
    // the reward hides.
    drawRandomUnlock(self->listSkin, kAlreadyMessage);
    if (self->listSkin.empty()) self->gameObject()->setActive(false);
  });
}

// ---- textured-skin shop ----

void SkinShop::openSkinShop() {
  if (services::Constant* bridge = services::Constant::instance)
    bridge->changeState(services::HostState::CitySkins);
  else
    Log::warning("SkinShop: no host bridge (Constant) is live; state 9 not sent");
  if (GameObject* g = shop.get()) g->setActive(true);
}

void SkinShop::closeSkinShop() {
  if (GameObject* g = shop.get()) g->setActive(false);
}

}  // namespace frontend
