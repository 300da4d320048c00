#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Graphic;
class RectTransform;

// The root of a widget tree. An overlay canvas covers the screen: its rectangle is the screen divided
// by the scale factor, and its Transform is placed so that world space below it is screen pixels
// (origin bottom left). A world-space canvas is placed in the scene by its own Transform and sized by
// its RectTransform's sizeDelta; it only draws (labels in the world) and takes no pointer input.
//
// Scaling from the 1366 x 768 reference screen: with ScaleWithScreenSize the factor is the weighted
// geometric mean of width / 1366 and height / 768, weight `matchWidthOrHeight` on the height (0.5 by
// default: exp2 of the average of the two log2 ratios), so a screen twice as wide at the same height
// scales by sqrt(2) rather than picking one axis. ConstantPixelSize uses a fixed factor.
//
// Canvases draw in order of sortOrder (ties: the one enabled first draws first); inside a canvas,
// depth first, a parent before its children, siblings in order. Later draws are on top and take
// pointer events first. A Canvas below another canvas draws as part of it (its sortOrder is ignored).
class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
  enum class ScaleMode { ScaleWithScreenSize, ConstantPixelSize };

  static constexpr float kReferenceWidth = 1366.0f;
  static constexpr float kReferenceHeight = 768.0f;

  // A canvas decides how its root is laid out: its coming and going is a layout change.
  Canvas() { RectTransform::layoutChanged(); }
  ~Canvas() override { RectTransform::layoutChanged(); }

  RenderMode renderMode() const { return renderMode_; }
  void setRenderMode(RenderMode m) {
    renderMode_ = m;
    RectTransform::layoutChanged();
  }
  int sortOrder() const { return sortOrder_; }
  void setSortOrder(int order) { sortOrder_ = order; }

  ScaleMode scaleMode() const { return scaleMode_; }
  void setScaleMode(ScaleMode m) {
    scaleMode_ = m;
    RectTransform::layoutChanged();
  }
  Vec2 referenceResolution() const { return reference_; }
  void setReferenceResolution(Vec2 r);
  float matchWidthOrHeight() const { return match_; }
  void setMatchWidthOrHeight(float m);
  float constantScaleFactor() const { return constantScale_; }
  void setConstantScaleFactor(float f);

  // Pixels per canvas unit on an overlay canvas (1 for a world-space canvas).
  float scaleFactor() const;
  // The screen in pixels and the canvas in canvas units.
  Vec2 screenSize() const;
  Vec2 size();
  RectTransform* rectTransform();

  // The outermost canvas above (or on) an object; null when it is not under a canvas.
  static Canvas* rootOf(const GameObject* obj);
  bool isRoot() const;

  // One graphic to draw, with what its ancestors impose on it.
  struct Item {
    Graphic* graphic = nullptr;
    float alpha = 1.0f;          // product of the canvas groups above
    bool interactable = true;    // every canvas group above allows interaction
    bool blocksRaycasts = true;  // every canvas group above lets it take pointer input
    bool clipped = false;        // a RectMask above clips it to clipRect
    Rect clipRect;               // screen pixels (overlay) or canvas-root world x/y (world space)
  };
  // Enabled graphics on active objects of this canvas, in draw order.
  std::vector<Item> drawList();

  // Lays the root out for the current screen; called from every layout read.
  void applyScreenLayout();

  void awake() override;
  void onDestroy() override { RectTransform::layoutChanged(); }
  void onEnable() override;
  void onDisable() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int sortOrder_ = 0;
  ScaleMode scaleMode_ = ScaleMode::ScaleWithScreenSize;
  Vec2 reference_{kReferenceWidth, kReferenceHeight};
  float match_ = 0.5f;
  float constantScale_ = 1.0f;
};

}  // namespace engine::ui
