/*
 * Drives a row of cells from one number, scroll_. Cell i sits at i * step() inside the content
 * object and applyScroll() shifts that object by -scroll_, so cell i is centred when scroll_
 * equals i * step(). moveTo() either jumps there or starts a tween that update() advances, while
 * onDrag() writes scroll_ directly; releasing a drag goes back through nearestIndex() and
 * select(). Cells and content are held as handles and checked on use, since they can be destroyed
 * from elsewhere.
 */
#include "engine/ui/CarouselList.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void CarouselList::awake() {
  RectTransform::of(gameObject());
  content();
}

RectTransform* CarouselList::content() {
  if (!content_) {
    GameObject* c = GameObject::create("Content", transform());
    RectTransform* rt = RectTransform::of(c);
    rt->set(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
    // Stored before applyScroll(), which reaches the content through this handle; in the other
    // order a new content object would miss the current scroll.
    content_ = Handle<GameObject>(c);
    applyScroll();
  }
  return RectTransform::of(content_.get());
}

void CarouselList::setCellSize(Vec2 size) {
  cellSize_ = glm::max(size, Vec2(0.0f));
  layoutCells();
  // The old scroll_ was a multiple of the old step. With cell 3 selected and a gap of 20, going
  // from width 200 to 100 moves it from 660 to 360.
  if (selected_ >= 0) moveTo(static_cast<float>(selected_) * step(), false);
}

void CarouselList::setSpacing(float gap) {
  spacing_ = gap;
  layoutCells();
  if (selected_ >= 0) moveTo(static_cast<float>(selected_) * step(), false);
}

GameObject* CarouselList::cell(int index) const {
  if (index < 0 || index >= itemCount()) return nullptr;
  return cells_[static_cast<std::size_t>(index)].get();
}

int CarouselList::indexOf(const GameObject* obj) const {
  // Climbs from the object through its parents, so a label nested in a cell finds that cell; null
  // gives -1.
  for (const Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent())
    for (std::size_t i = 0; i < cells_.size(); ++i)
      if (cells_[i].get() == t->gameObject()) return static_cast<int>(i);
  return -1;
}

void CarouselList::setItemCount(int n) {
  if (n < 0) {
    Log::warning("CarouselList: item count " + std::to_string(n) + " is negative; using 0");
    n = 0;
  }
  Transform* parent = content()->transform();
  while (itemCount() > n) {
    if (GameObject* g = cells_.back().get()) {
      g->setActive(false);  // gone from drawing and input now, freed at the end of the frame
      Engine::current().destroy(g);
    }
    cells_.pop_back();
  }
  while (itemCount() < n) {
    const int index = itemCount();
    GameObject* g = builder_ ? builder_(parent, index) : nullptr;
    if (!g) {
      if (builder_)
        Log::warning("CarouselList: the cell builder made no cell for item " + std::to_string(index));
      g = GameObject::create("Cell", parent);  // an empty cell keeps the indices in step
    }
    // Cell positions are offsets within the content, so a cell the builder parented elsewhere is
    // moved under it.
    if (g->transform()->parent() != parent) g->transform()->setParent(parent, false);
    cells_.emplace_back(g);
  }
  layoutCells();
  const int before = selected_;
  if (n == 0)
    selected_ = -1;
  else
    selected_ = std::clamp(selected_ < 0 ? 0 : selected_, 0, n - 1);
  // A snap already under way to a kept selection is left to finish. Otherwise the list jumps:
  // cutting five cells to three with cell 4 selected selects cell 2, at 440 for a step of 220.
  if (selected_ != before || !animating_) moveTo(static_cast<float>(std::max(selected_, 0)) * step(), false);
  refresh();
}

void CarouselList::layoutCells() {
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    GameObject* g = cells_[i].get();
    if (!g) continue;
    RectTransform* rt = RectTransform::of(g);
    rt->set(Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), cellSize_, Vec2(static_cast<float>(i) * step(), 0.0f));
  }
}

void CarouselList::refresh() {
  if (!refreshHook_) return;
  // Iterates a copy, because the hook may call setItemCount() and change cells_ during the loop.
  const auto cells = cells_;
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (GameObject* g = cells[i].get()) refreshHook_(g, static_cast<int>(i));
}

void CarouselList::setSelected(int index) {
  if (index == selected_) return;
  // Written before the hook and the event run, so both read the new index from selectedIndex().
  selected_ = index;
  refresh();
  onSelectionChanged.invoke(index);
}

bool CarouselList::select(int index, bool animated) {
  if (index < 0 || index >= itemCount()) {
    Log::warning("CarouselList: no cell " + std::to_string(index) + " to select (" +
                 std::to_string(itemCount()) + " cells)");
    return false;
  }
  // Ends a drag in progress; its later onDrag() and onEndDrag() calls then return early and cannot
  // pull the list away.
  dragging_ = false;
  // The motion is set before listeners run, so a listener that calls select() itself has the last
  // word on both target and selection.
  moveTo(static_cast<float>(index) * step(), animated);
  setSelected(index);
  return true;
}

bool CarouselList::selectPrevious(bool animated) {
  if (selected_ <= 0) return false;
  return select(selected_ - 1, animated);
}

bool CarouselList::selectNext(bool animated) {
  if (selected_ < 0 || selected_ + 1 >= itemCount()) return false;
  return select(selected_ + 1, animated);
}

bool CarouselList::scrollToCell(const GameObject* cellOrChild, bool animated) {
  const int i = indexOf(cellOrChild);
  if (i < 0) {
    Log::warning("CarouselList: scrollToCell was given an object that is not one of its cells");
    return false;
  }
  return select(i, animated);
}

void CarouselList::moveTo(float target, bool animated) {
  if (!animated || snapDuration_ <= 0.0f || target == scroll_) {
    animating_ = false;
    scroll_ = target;
    applyScroll();
    return;
  }
  animating_ = true;
  // Starts from wherever the list is now, so a new target in mid-snap bends the motion without a
  // jump and gets the full duration.
  animFrom_ = scroll_;
  animTo_ = target;
  animTime_ = 0.0f;
}

void CarouselList::applyScroll() {
  if (GameObject* c = content_.get()) RectTransform::of(c)->setAnchoredPosition(Vec2(-scroll_, 0.0f));
}

void CarouselList::update() {
  if (!animating_) return;
  animTime_ += Time::unscaledDeltaTime();
  // The duration can be set to 0 while a snap runs, so the division is guarded and the snap then
  // ends at once.
  const float t = snapDuration_ > 0.0f ? MathUtil::clamp01(animTime_ / snapDuration_) : 1.0f;
  // Halfway through the time, k is 1 - 0.125 = 0.875, so a 220 unit move has covered 192.5.
  const float k = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);  // ease-out cubic
  scroll_ = animFrom_ + (animTo_ - animFrom_) * k;
  if (t >= 1.0f) {
    scroll_ = animTo_;
    animating_ = false;
  }
  applyScroll();
}

float CarouselList::clampScroll(float s) const {
  // Half a cell of give at either end, so a drag past the last cell still settles on it.
  const float last = static_cast<float>(std::max(itemCount() - 1, 0)) * step();
  // Five cells with a step of 220 give a range of -110 to 990.
  return MathUtil::clamp(s, -0.5f * step(), last + 0.5f * step());
}

int CarouselList::nearestIndex() const {
  if (itemCount() == 0 || step() <= 0.0f) return -1;
  // A scroll of 350 with step 220 is 1.59 and picks cell 2. The clamp matters at the slack ends,
  // where 990 / 220 = 4.5 could round past cell 4.
  return std::clamp(MathUtil::roundToInt(scroll_ / step()), 0, itemCount() - 1);
}

bool CarouselList::pointerLocal(Vec2 screen, float& x) {
  Vec2 local;
  // Measured in the viewport's rectangle, not the content's: the content moves with the scroll,
  // which would feed back into the drag.
  if (!RectTransform::of(gameObject())->screenPointToLocal(screen, local)) return false;
  x = local.x;
  return true;
}

void CarouselList::onBeginDrag(PointerEventData& e) {
  // Measured from the press, so the list keeps up with the finger over the drag threshold too.
  if (itemCount() == 0 || !pointerLocal(e.pressPosition, dragStartX_)) return;
  dragging_ = true;
  animating_ = false;
  dragStartScroll_ = scroll_;
}

// Works from the drag's start instead of adding up deltas, so distance lost to the clamp is not
// lost for good. From scroll 220, a pointer going from x 100 to 40 gives 280.
void CarouselList::onDrag(PointerEventData& e) {
  float x = 0.0f;
  if (!dragging_ || !pointerLocal(e.position, x)) return;
  // Content follows the finger: moving right reveals the cells to the left.
  scroll_ = clampScroll(dragStartScroll_ - (x - dragStartX_));
  applyScroll();
}

void CarouselList::onEndDrag(PointerEventData& e) {
  if (!dragging_) return;
  // Applies the release position first, so the nearest cell is chosen from where the pointer
  // ended.
  onDrag(e);
  dragging_ = false;
  const int i = nearestIndex();
  if (i >= 0) select(i, true);
}

void CarouselList::onScroll(PointerEventData& e) {
  const Vec2 d = e.scrollDelta;
  // The larger axis decides, vertical on a tie, and only its sign is used, so one event steps at
  // most one cell.
  const float v = std::fabs(d.y) >= std::fabs(d.x) ? -d.y : d.x;  // wheel away from the user: previous
  if (v > 0.0f)
    selectNext(true);
  else if (v < 0.0f)
    selectPrevious(true);
}

}  // namespace engine::ui
