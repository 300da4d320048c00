/*
 * Copies the match lengths from the live main menu into values_ and shows each as a number on a
 * transparent button in the carousel. MenuCarousel::start calls buildCells and then restores the
 * stored selection, so the cells must exist when buildCells returns. A press goes through
 * selectCell to the carousel, and the refresh hook recolours the label found in texts_.
 */
#include "frontend/MainTextScroller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/CarouselList.h"
#include "engine/ui/UiFactory.h"
#include "frontend/MainMenu.h"
#include "frontend/SaveKeys.h"

namespace frontend {

using engine::Color;
namespace ui = engine::ui;
using ui::Placement;

MainTextScroller::MainTextScroller() : MenuCarousel(std::string(SaveKeys::kMainTextScrollerIndex)) {}

ui::Text* MainTextScroller::cellText(int index) const {
  // An index outside the labels gives null, which refreshCell takes as nothing to colour.
  if (index < 0 || index >= static_cast<int>(texts_.size())) return nullptr;
  return texts_[static_cast<std::size_t>(index)].get();
}

void MainTextScroller::buildCells(ui::CarouselList& carousel) {
  // Without a menu, values_ stays empty, the item count is 0 and the base start leaves the stored
  // selection alone.
  if (MainMenu* menu = MainMenu::Instance)
    values_ = menu->gameTimeArray;
  else
    engine::Log::warning(name() + ": no main menu holds the match lengths; the selector stays empty");
  engine::Handle<MainTextScroller> self(this);
  carousel.setCellBuilder([self](engine::Transform* content, int index) -> engine::GameObject* {
    if (!self) return nullptr;
    const float seconds = self->values_[static_cast<std::size_t>(index)];
    // A transparent button: the press area of the cell, under its number.
    ui::Button* b = ui::UiFactory::button(content, "TimeCell" + std::to_string(index), Placement::fill(), "",
                                          Color::clear, Color::white, [self, index] {
                                            if (self) self->selectCell(index);
                                          });
    ui::Text* label = ui::UiFactory::text(b->transform(), "Text", Placement::fill(),
                                          engine::MathUtil::formatShortest(seconds), 34, kOtherColor);
    self->texts_.emplace_back(label);
    return b->gameObject();
  });
  carousel.setOnRefreshCell([self](engine::GameObject*, int index) {
    if (self) self->refreshCell(index);
  });
  // The cell builder appends to texts_, so old labels go before the count is set; otherwise
  // cellText(0) would answer a label of an earlier build.
  texts_.clear();
  carousel.setItemCount(static_cast<int>(values_.size()));
}

void MainTextScroller::refreshCell(int index) {
  if (ui::Text* t = cellText(index)) t->setColor(index == selected() ? kSelectedColor : kOtherColor);
}

}  // namespace frontend
