#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

// The layout rectangle of a widget, relative to its parent's rectangle. The anchors are fractions of
// the parent rectangle (min and max corners); the pivot is a fraction of this rectangle; the size is the
// anchored span plus sizeDelta; the pivot sits at the anchor reference point plus anchoredPosition.
// Sizes and positions are canvas units; the canvas scales them to pixels.
//
// The object's Transform carries the result: its local position is kept equal to the pivot's place in
// the parent's local space (relative to the parent's pivot), so moving the Transform (a tween, game
// code) moves the widget and is read back into anchoredPosition, and the Transform's scale and rotation
// apply around the pivot. A RectTransform whose parent has none (a canvas root) keeps its Transform
// untouched and its size is sizeDelta.
//
// Every read is computed from the current state on demand (a walk up to the canvas), so results are
// right immediately after any change, including a screen resize. A walk whose inputs have not changed
// since the last one (no layout setting at or above the widget, no move at or above it, no widget or
// canvas made or removed, the same screen) gives the last result without walking.
class RectTransform : public Component {
 public:
  RectTransform() { layoutChanged(); }
  ~RectTransform() override { layoutChanged(); }
  // A change that may reach any widget (a widget or canvas made or removed, a canvas's scaling)
  // calls this: every cached walk is redone. A widget's own settings only redo the walks at and
  // below it.
  static void layoutChanged() { ++layoutEpoch_; }
  void onDestroy() override { layoutChanged(); }

  // The RectTransform of an object, added when missing.
  static RectTransform* of(GameObject* obj);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 anchoredPosition();
  void setAnchorMin(Vec2 v);
  void setAnchorMax(Vec2 v);
  void setAnchors(Vec2 min, Vec2 max);
  void setPivot(Vec2 v);
  void setSizeDelta(Vec2 v);
  void setAnchoredPosition(Vec2 v);
  // Sets the size along both axes so the rectangle is exactly this big whatever the anchors.
  void setSize(Vec2 size);
  // The common recipe: anchors, pivot, size and position in one call.
  void set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta, Vec2 anchoredPosition);

  // The rectangle in its own local space (canvas units, origin at the pivot, before the Transform's
  // scale and rotation).
  Rect rect();
  // The four corners in world space, in order bottom-left, top-left, top-right, bottom-right. For an
  // overlay canvas world space is screen pixels with the origin at the bottom left.
  std::array<Vec3, 4> worldCorners();
  // The axis-aligned bounds of the world corners in x and y: on an overlay canvas, the rectangle on
  // screen in pixels.
  Rect screenRect();
  // Whether a screen point (pixels) falls inside the rectangle, seen straight along the view axis; the
  // Transform's scale (and rotation) count. A rectangle scaled to nothing contains nothing.
  bool containsScreenPoint(Vec2 screen);
  // The screen point in this rectangle's local space (relative to the pivot); false when the rectangle
  // is edge-on or scaled to nothing.
  bool screenPointToLocal(Vec2 screen, Vec2& local);

  RectTransform* parentRect() const;
  // Brings the Transform in step with the layout, from the canvas down to this object.
  void updateLayout();

 private:
  friend class Canvas;
  // Brings the chain up to the canvas in step and gives this rectangle (as rect() does).
  Rect syncChain();
  Rect syncChain(Vec2 screen);
  Rect rectOfSize(Vec2 size) const;
  void syncPosition(RectTransform* parent, const Rect& parentArea);
  void editBegin() { updateLayout(); }
  // A setting changed (or was written again unchanged): a change redoes the walks of this widget and
  // of those under it, which a move of its Transform announces to them.
  void editEnd(bool changed);

  static inline std::uint64_t layoutEpoch_ = 1;
  // The last walk's result and what it was made from.
  std::uint64_t syncEpoch_ = 0;
  std::uint32_t syncVersion_ = 0;
  Vec2 syncScreen_{0.0f};
  Rect syncRect_;
  // The world corners as of the last walk (cleared whenever a walk is redone).
  bool cornersFresh_ = false;
  std::array<Vec3, 4> corners_{};

  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 sizeDelta_{100.0f, 100.0f};
  Vec2 anchoredPosition_{0.0f};
  // What this component last wrote into the Transform, to recognise moves made by others.
  bool synced_ = false;
  Vec2 written_{0.0f};
  Vec2 writtenOffset_{0.0f};
  const RectTransform* writtenParent_ = nullptr;
};

}  // namespace engine::ui
