#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class RectTransform;

// A horizontal list of cells that settles with one cell centred: the selected one. It lives on the
// viewport object (give that a transparent Image, so presses between cells start drags too, and a
// RectMask to hide cells outside it); the cells sit in a content child it creates.
//
// Cells come from a builder (a recipe called once per item) and show their item through the refresh
// hook, which runs for every cell after each selection change and on refresh(), so a cell can read
// selectedIndex() to tint itself.
//
// Selection: select(i) and scrollToCell() centre a cell; previous and next stop at the ends (no wrap:
// the menus ignore an index outside the list); a drag moves the list with the pointer and on release it
// snaps to the cell nearest the centre. Snapping is inertia-free: an ease-out over snapDuration seconds
// of real time, so it also runs while the game is paused. onSelectionChanged fires when the selected
// index changes, at once (not when the motion ends). A mouse wheel notch steps one cell.
class CarouselList : public Component, public IBeginDrag, public IDrag, public IEndDrag, public IScroll {
 public:
  using CellBuilder = std::function<GameObject*(Transform* content, int index)>;
  using CellRefresh = std::function<void(GameObject* cell, int index)>;

  UIEvent<int> onSelectionChanged;

  void setCellBuilder(CellBuilder builder) { builder_ = std::move(builder); }
  void setOnRefreshCell(CellRefresh hook) { refreshHook_ = std::move(hook); }

  // Every cell's size, and the gap between neighbours (canvas units).
  Vec2 cellSize() const { return cellSize_; }
  void setCellSize(Vec2 size);
  float spacing() const { return spacing_; }
  void setSpacing(float gap);
  // Centre-to-centre distance of neighbouring cells.
  float step() const { return cellSize_.x + spacing_; }
  float snapDuration() const { return snapDuration_; }
  void setSnapDuration(float seconds) { snapDuration_ = seconds < 0.0f ? 0.0f : seconds; }

  // Builds cells for n items (keeping the existing ones), removing extra cells; the selection is kept
  // when still in range, else clamped (silently); refreshes every cell.
  void setItemCount(int n);
  int itemCount() const { return static_cast<int>(cells_.size()); }
  GameObject* cell(int index) const;
  // The index of a cell, or of the cell an object lies in; -1 when it is in none.
  int indexOf(const GameObject* cellOrChild) const;

  // -1 while the list is empty.
  int selectedIndex() const { return selected_; }
  // Centres the cell; false (and a log line) for an index outside the list.
  bool select(int index, bool animated = true);
  // Step one cell; false, doing nothing, at the ends.
  bool selectPrevious(bool animated = true);
  bool selectNext(bool animated = true);
  bool scrollToCell(const GameObject* cellOrChild, bool animated = true);
  // Runs the refresh hook for every cell.
  void refresh();

  // How far the list has scrolled: the content's offset in canvas units (selected * step once settled).
  float scrollPosition() const { return scroll_; }
  bool isAnimating() const { return animating_; }
  bool isDragging() const { return dragging_; }
  RectTransform* content();

  void onBeginDrag(PointerEventData& e) override;
  void onDrag(PointerEventData& e) override;
  void onEndDrag(PointerEventData& e) override;
  void onScroll(PointerEventData& e) override;
  void awake() override;
  void update() override;

 private:
  void setSelected(int index);
  void moveTo(float target, bool animated);
  void layoutCells();
  void applyScroll();
  float clampScroll(float s) const;
  int nearestIndex() const;
  bool pointerLocal(Vec2 screen, float& x);

  CellBuilder builder_;
  CellRefresh refreshHook_;
  Vec2 cellSize_{200.0f, 200.0f};
  float spacing_ = 20.0f;
  float snapDuration_ = 0.25f;
  Handle<GameObject> content_;
  std::vector<Handle<GameObject>> cells_;
  int selected_ = -1;
  float scroll_ = 0.0f;
  bool animating_ = false;
  float animFrom_ = 0.0f;
  float animTo_ = 0.0f;
  float animTime_ = 0.0f;
  bool dragging_ = false;
  float dragStartScroll_ = 0.0f;
  float dragStartX_ = 0.0f;
};

}  // namespace engine::ui
