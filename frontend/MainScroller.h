#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/MatchMode.h"
#include "frontend/MenuCarousel.h"

namespace frontend {

// The main menu's play-mode selector: four cells, index = mode number = the match controller's
// gameType. The selection is kept under "mainScrollerIndex". Each refresh shows in every cell its
// Chinese label, a tint (blue when selected), the player's record in that mode on the current map and
// the mode's picture from MainMenu::iconSpriteArray; the selected cell also puts its picture on the
// play button (MainMenu::iconPlayImage).
class MainScroller : public MenuCarousel {
 public:
  static constexpr int kModeCount = MatchMode::Count;
  // Cell messages by mode, and the labels shown in their place.
  static constexpr std::array<std::string_view, kModeCount> kModeMessages{".io", "deathmatch", "ego", "team"};
  static constexpr std::array<std::string_view, kModeCount> kModeLabels{"经典竞赛", "死亡竞赛", "个人",
                                                                        "组队"};
  static constexpr engine::Color kSelectedTint{70.0f / 255.0f, 157.0f / 255.0f, 244.0f / 255.0f,
                                               120.0f / 255.0f};
  static constexpr engine::Color kOtherTint{1.0f, 1.0f, 1.0f, 70.0f / 255.0f};

  // The label that replaces a cell message; the message itself when it has none.
  static std::string_view labelFor(std::string_view message);
  // A mode cell's score line on a map: mode 2 "% " and its best percent with one decimal ("% 37.5");
  // every other mode its best score times 10, rounded half to even, as a whole number.
  static std::string scoreText(int map, int mode);
  // The second line: mode 3 "% " and its best team share times 100 with one decimal; "" otherwise.
  static std::string secondText(int map, int mode);
  // The map whose records the cells show: "mapIndexSelect", brought into 0..3 (logged once) when the
  // store holds something else.
  static int currentMap();

  // A cell's widgets, made by the cell builder.
  struct Cell {
    engine::Handle<engine::ui::Image> background;
    engine::Handle<engine::ui::Text> label;
    engine::Handle<engine::ui::Text> score;
    engine::Handle<engine::ui::Text> second;
    engine::Handle<engine::ui::Image> icon;
  };
  const Cell* cellParts(int index) const;

  MainScroller();

 protected:
  void buildCells(engine::ui::CarouselList& carousel) override;

 private:
  void refreshCell(int index);
  std::vector<Cell> cells_;
};

}  // namespace frontend
