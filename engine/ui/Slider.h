#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class RectTransform;

// A value between minValue and maxValue, shown by a fill rectangle (its anchors span the filled part
// of its parent) and a handle rectangle (anchored at the value's place in its parent). Pressing the
// slider moves the value to the pointer, or, on the handle, keeps the grip offset; dragging follows the
// pointer. Values are clamped to the range and rounded to whole numbers (halves to even) when
// wholeNumbers is set; onValueChanged runs only when the value actually changes.
class Slider : public Selectable, public IDrag {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  UIEvent<float> onValueChanged;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void setMinValue(float v);
  void setMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void setWholeNumbers(bool on);
  float value() const { return value_; }
  void setValue(float v);
  void setValueWithoutNotify(float v);
  // The value as a fraction of the range, 0 when the range is empty.
  float normalizedValue() const;
  void setNormalizedValue(float t);
  Direction direction() const { return direction_; }
  void setDirection(Direction d);

  RectTransform* fillRect() const { return fill_.get(); }
  void setFillRect(RectTransform* r);
  RectTransform* handleRect() const { return handle_.get(); }
  void setHandleRect(RectTransform* r);

  void onPointerDown(PointerEventData& e) override;
  void onDrag(PointerEventData& e) override;
  void onEnable() override;

 private:
  float clampValue(float v) const;
  void set(float v, bool notify);
  void updateVisuals();
  bool horizontal() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
  }
  bool reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  }
  // The rectangle the value is measured across: the handle's parent, else the fill's, else this one.
  RectTransform* track() const;
  void dragTo(const PointerEventData& e);

  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
  Handle<RectTransform> fill_;
  Handle<RectTransform> handle_;
  Vec2 gripOffset_{0.0f};
};

}  // namespace engine::ui
