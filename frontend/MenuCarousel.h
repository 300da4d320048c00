#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/CarouselList.h"
#include "engine/ui/Text.h"

namespace frontend {

// A main-menu selector on a snapping carousel: it builds its cells when it starts, restores the
// selection stored under its key and scrolls there, and on every changed selection writes
// "Selected item info: index <i>" to its info label (when it has one) and stores the index.
// Previous and next stop at the ends; pressing a cell selects it; a drag selects the cell it snaps to.
//
// A stored index outside the cells (written from outside) selects the nearest cell and is logged once;
// the stored value stays until the player picks another cell.
class MenuCarousel : public engine::Component {
 public:
  engine::Handle<engine::ui::CarouselList> list;
  engine::Handle<engine::ui::Text> infoText;

  // What selected() answers while the list has no cell.
  static constexpr int kNoSelection = -1;

  void previous();
  void next();
  // Selects a cell (pressed); an index outside the cells is ignored with a log line.
  void selectCell(int index);
  int selected() const;
  // Re-applies the current selection and refreshes every cell (callable by name as "update"; the map
  // list calls it after a map change so the cells show that map's records).
  void updateCells();

  void start() override;

 protected:
  explicit MenuCarousel(std::string storeKey);
  // Sets the list's cell builder and refresh hook and its item count.
  virtual void buildCells(engine::ui::CarouselList& carousel) = 0;

 private:
  void selectionChanged(int index);
  std::string key_;
  bool restoring_ = false;
};

}  // namespace frontend
