/*
 * Fills a carousel with one cell per match mode and keeps each cell's label, records, tint and
 * icon in step with the selection and the saved progress. The builder callback makes the widgets
 * and files their handles in cells_; the refresh callback finds them there by index and writes the
 * current values. Icons come from the live MainMenu, whose play picture follows the selected cell.
 */
#include "frontend/MainScroller.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/CarouselList.h"
#include "engine/ui/UiFactory.h"
#include "frontend/MainMenu.h"
#include "frontend/MatchMode.h"
#include "frontend/SaveKeys.h"
#include "frontend/SavedProgress.h"

namespace frontend {

using engine::Color;
using engine::Vec2;
namespace ui = engine::ui;
using ui::Placement;

MainScroller::MainScroller() : MenuCarousel(std::string(SaveKeys::kMainScrollerIndex)) {}

std::string_view MainScroller::labelFor(std::string_view message) {
  for (int i = 0; i < kModeCount; ++i)
    if (kModeMessages[static_cast<std::size_t>(i)] == message)
      return kModeLabels[static_cast<std::size_t>(i)];
  // An unknown message comes back as the caller's own view, so the result must not outlive the
  // string passed in.
  return message;
}

std::string MainScroller::scoreText(int map, int mode) {
  // Solo shows its stored value as a percentage, 42.5 as "% 42.5"; the other modes show ten times
  // the stored score, rounded, so 12.34 becomes "123".
  if (mode == MatchMode::Solo)
    return "% " + engine::MathUtil::formatFixed(SavedProgress::bestPercent(map, mode), 1);
  return std::to_string(engine::MathUtil::roundToInt(SavedProgress::bestScore(map, mode) * 10.0f));
}

std::string MainScroller::secondText(int map, int mode) {
  if (mode != MatchMode::Team) return {};
  // This record is stored as a fraction, unlike the solo one: 0.375 gives "% 37.5". Other modes
  // return an empty text, which blanks the second line.
  return "% " + engine::MathUtil::formatFixed(SavedProgress::bestTeamPercent(map, mode) * 100.0f, 1);
}

int MainScroller::currentMap() {
  const int stored = SavedProgress::mapIndexSelect();
  // A stored -1 shows the records of map 0; the stored value itself is not changed here.
  const int map = std::clamp(stored, 0, SaveKeys::kMapCount - 1);
  if (map != stored)
    SavedProgress::warnOnce("range:mapIndexSelect", "\"mapIndexSelect\" holds " + std::to_string(stored) +
                                                        ", not a map; the mode records shown are map " +
                                                        std::to_string(map) + "'s");
  return map;
}

const MainScroller::Cell* MainScroller::cellParts(int index) const {
  if (index < 0 || index >= static_cast<int>(cells_.size())) return nullptr;
  return &cells_[static_cast<std::size_t>(index)];
}

void MainScroller::buildCells(ui::CarouselList& carousel) {
  // The callbacks hold a handle instead of `this` and test it before use, so a call after the
  // scroller is gone does nothing.
  engine::Handle<MainScroller> self(this);
  carousel.setCellBuilder([self](engine::Transform* content, int index) -> engine::GameObject* {
    if (!self) return nullptr;
    const std::string n = std::to_string(index);
    ui::Button* b = ui::UiFactory::button(content, "ModeCell" + n, Placement::fill(), "", kOtherTint,
                                          Color::white, [self, index] {
                                            if (self) self->selectCell(index);
                                          });
    engine::Transform* t = b->transform();
    Cell cell;
    cell.background = b->gameObject()->getComponent<ui::Image>();
    cell.icon = ui::UiFactory::image(t, "Icon", Placement::at({0.5f, 0.66f}, {120.0f, 120.0f}), Color::white);
    cell.icon->setRaycastTarget(false);
    cell.icon->setPreserveAspect(true);
    cell.label = ui::UiFactory::text(t, "Label", Placement::at({0.5f, 0.34f}, {190.0f, 48.0f}),
                                     std::string(kModeMessages[static_cast<std::size_t>(index % kModeCount)]),
                                     34, Color::white);
    cell.score = ui::UiFactory::text(t, "Score", Placement::at({0.5f, 0.19f}, {190.0f, 34.0f}), "", 26,
                                     Color::fromBytes(255, 226, 120));
    cell.second = ui::UiFactory::text(t, "Second", Placement::at({0.5f, 0.08f}, {190.0f, 28.0f}), "", 20,
                                      Color::fromBytes(200, 230, 255));
    // A cell is later found by its position in this list, so the builder has to be called for
    // index 0, 1, 2 and so on in order.
    self->cells_.push_back(cell);
    return b->gameObject();
  });
  carousel.setOnRefreshCell([self](engine::GameObject*, int index) {
    if (self) self->refreshCell(index);
  });
  // New cells are appended, so old entries must go first, or index 0 would still lead to a cell of
  // the earlier build.
  cells_.clear();
  carousel.setItemCount(kModeCount);
}

void MainScroller::refreshCell(int index) {
  const Cell* cell = cellParts(index);
  if (!cell) return;
  const bool isSelected = index == selected();
  if (ui::Text* t = cell->label.get())
    t->setText(std::string(labelFor(kModeMessages[static_cast<std::size_t>(index)])));
  if (ui::Image* bg = cell->background.get()) bg->setColor(isSelected ? kSelectedTint : kOtherTint);
  const int map = currentMap();
  if (ui::Text* t = cell->score.get()) t->setText(scoreText(map, index));
  if (ui::Text* t = cell->second.get()) t->setText(secondText(map, index));

  MainMenu* menu = MainMenu::Instance;
  // Without a live menu the texts and tint are already set, and only the icon stays as it was.
  if (!menu) return;
  const std::string* sprite = menu->iconSprite(index);
  if (!sprite) return;
  if (ui::Image* icon = cell->icon.get()) icon->setSprite(*sprite);
  // Only the selected cell writes the play picture, so refreshing the other cells cannot replace
  // it.
  if (isSelected)
    if (ui::Image* play = menu->iconPlayImage.get()) play->setSprite(*sprite);
}

}  // namespace frontend
