#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"
#include "frontend/MenuCarousel.h"

namespace frontend {

// The main menu's match-length selector: one cell per entry of MainMenu::gameTimeArray, showing the
// seconds in their shortest decimal form ("120", "90"), the selected one in full white and the others
// faded. The selection is kept under "mainTextScrollerIndex".
class MainTextScroller : public MenuCarousel {
 public:
  static constexpr engine::Color kSelectedColor{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr engine::Color kOtherColor{1.0f, 1.0f, 1.0f, 150.0f / 255.0f};

  // The label of each cell, in cell order.
  engine::ui::Text* cellText(int index) const;

  MainTextScroller();

 protected:
  void buildCells(engine::ui::CarouselList& carousel) override;

 private:
  void refreshCell(int index);
  std::vector<float> values_;
  std::vector<engine::Handle<engine::ui::Text>> texts_;
};

}  // namespace frontend
