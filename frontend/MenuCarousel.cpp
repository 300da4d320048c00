/*
 * Keeps a carousel's selection and one stored integer in step. At start it listens to the
 * carousel, lets the subclass build the cells and selects the stored index. Later choices, by
 * button, press or drag, take effect in the carousel and come back through selectionChanged, the
 * one place that writes the store.
 */
#include "frontend/MenuCarousel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "frontend/SavedProgress.h"

namespace frontend {

using engine::ui::CarouselList;

MenuCarousel::MenuCarousel(std::string storeKey) : key_(std::move(storeKey)) {
  registerMethod("update", [this] { updateCells(); });
  registerMethod("previous", [this] { previous(); });
  registerMethod("next", [this] { next(); });
}

void MenuCarousel::start() {
  CarouselList* carousel = list.get();
  if (!carousel) {
    engine::Log::warning(name() + ": no carousel list to show; the selector stays empty");
    return;
  }
  engine::Handle<MenuCarousel> self(this);
  // Added before the selection is restored, so the info label also shows the restored index.
  carousel->onSelectionChanged.add([self](int index) {
    if (self) self->selectionChanged(index);
  });
  buildCells(*carousel);
  const int count = carousel->itemCount();
  // With no cells the clamp below would get an upper bound of -1, under its lower bound, which
  // std::clamp does not allow.
  if (count == 0) return;
  const int stored = SavedProgress::readInt(key_);
  // With four cells a stored 7 becomes 3 and a stored -2 becomes 0.
  const int index = std::clamp(stored, 0, count - 1);
  if (index != stored)
    SavedProgress::warnOnce("range:" + key_, "\"" + key_ + "\" holds " + std::to_string(stored) +
                                                 ", outside 0.." + std::to_string(count - 1) + "; showing " +
                                                 std::to_string(index));
  // The flag covers this one call, so it relies on select reporting the change before it returns.
  restoring_ = true;
  carousel->select(index, false);
  restoring_ = false;
}

void MenuCarousel::previous() {
  if (CarouselList* carousel = list.get()) carousel->selectPrevious();
}

void MenuCarousel::next() {
  if (CarouselList* carousel = list.get()) carousel->selectNext();
}

void MenuCarousel::selectCell(int index) {
  if (CarouselList* carousel = list.get()) carousel->select(index);
}

int MenuCarousel::selected() const {
  const CarouselList* carousel = list.get();
  return carousel ? carousel->selectedIndex() : kNoSelection;
}

void MenuCarousel::updateCells() {
  CarouselList* carousel = list.get();
  if (!carousel || carousel->itemCount() == 0) return;
  // With nothing selected, -1 becomes cell 0. The refresh after it redraws the cells even when the
  // selection stays the same.
  carousel->select(std::max(carousel->selectedIndex(), 0));
  carousel->refresh();
}

void MenuCarousel::selectionChanged(int index) {
  if (engine::ui::Text* info = infoText.get())
    info->setText("Selected item info: index " + std::to_string(index));
  // Restoring a clamped value must not overwrite what is stored: only the player's choice is written.
  if (!restoring_) engine::SettingsStore::current().setInt(key_, index);
}

}  // namespace frontend
