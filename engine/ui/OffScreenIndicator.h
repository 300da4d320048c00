#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// The overlay that points at targets out of view: for each target added (a bot hole, with its colour
// index as the style), every frame after the late updates it works out whether the target is on
// screen and, when it is not, where on the screen's edge (inset by edgeMargin pixels) its arrow sits
// and which way the arrow points. The renderer draws the arrows from indicators().
//
// Arrows stay on the border of the safe frame (the screen inset by edgeMargin) and clear of the
// keep-clear widgets (the clock, panels, buttons): arrows that would cover one, or each other, are
// moved along the border as little as will do (ArrowLayout). Each keeps pointing at its target.
//
// The projection comes from whoever owns the camera (UICamera, or one set here). A target behind the
// camera projects mirrored through the centre; it is flipped back, so its arrow points the way the
// player would have to turn, and it always counts as off screen.
class OffScreenIndicator : public Component, public EventSystem::Refresher {
 public:
  using Projection = std::function<Vec3(const Vec3& world)>;

  struct Indicator {
    Handle<GameObject> target;
    int style = 0;
    Color color = Color::white;  // the style's colour (white when the palette lacks it)
    bool visible = false;        // the target exists and is active; nothing is drawn otherwise
    bool onScreen = false;
    bool behind = false;  // behind the camera
    Vec2 position{0.0f};  // pixels, origin bottom left: the target on screen, or the arrow
    float angle = 0.0f;   // degrees in (-180, 180], counter-clockwise from screen right
    Vec3 viewport{0.0f};  // the raw projection
  };

  // Starts pointing at a target; adding one already tracked changes its style.
  void add(Transform* target, int style);
  void remove(Transform* target);
  void clear() {
    placing_ = false;
    indicators_.clear();
  }
  bool has(const Transform* target) const;
  const Indicator* indicatorFor(const Transform* target) const;
  const std::vector<Indicator>& indicators() const {
    if (placing_) place();
    return indicators_;
  }

  // A projection for this overlay alone; without one the UICamera's is used.
  void setProjection(Projection p) { projection_ = std::move(p); }
  float edgeMargin() const { return edgeMargin_; }
  void setEdgeMargin(float pixels) { edgeMargin_ = pixels < 0.0f ? 0.0f : pixels; }
  // Arrow size in pixels, for the renderer.
  float arrowSize() const { return arrowSize_; }
  void setArrowSize(float pixels) { arrowSize_ = pixels; }
  // Widgets the arrows must not cover, while they are active (their rectangles on screen).
  void addKeepClear(RectTransform* widget);
  void clearKeepClear() { keepClear_.clear(); }
  // The keep-clear rectangles on screen now, in pixels.
  std::vector<Rect> keepClearRects() const;
  // Colour per style index (the match palette).
  void setStyleColors(std::vector<Color> colors) { styleColors_ = std::move(colors); }
  const std::vector<Color>& styleColors() const { return styleColors_; }

  // Recomputes every indicator now (the event system does it each frame after the late updates).
  void refresh() override;

  void onEnable() override;
  void onDisable() override;

 private:
  void compute(Indicator& ind, const Vec3& viewport, Vec2 screen) const;
  void collectKeepClear(std::vector<Rect>& out) const;
  // Moves the arrows apart as the last refresh saw them (its frame and keep-clear areas; without
  // drawn views, the keep-clear areas as they are at the read). Done when the arrows are first read,
  // not at every refresh: a run that draws nothing never reads them.
  void place() const;

  mutable std::vector<Indicator> indicators_;
  mutable bool placing_ = false;
  mutable std::vector<std::size_t> arrows_;  // the indicators that show an arrow, by index
  mutable std::vector<Vec2> wanted_;
  Rect frame_;
  mutable std::vector<Rect> clear_;
  mutable bool clearPending_ = false;  // clear_ is still to be looked up (no drawn views)
  float placedSize_ = 0.0f;
  Projection projection_;
  float edgeMargin_ = 40.0f;
  float arrowSize_ = 48.0f;
  std::vector<Color> styleColors_;
  std::vector<Handle<RectTransform>> keepClear_;
  bool warnedNoProjection_ = false;
};

}  // namespace engine::ui
