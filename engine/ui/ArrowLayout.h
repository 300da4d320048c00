#pragma once

#include <vector>

#include "engine/math/Types.h"
#include "engine/ui/Rect.h"

namespace engine::ui {

// Where edge arrows go: each arrow wants a point on the border of a frame (the screen inset by a
// margin); the layout moves them along that border, as little as it can (least squares), so that no
// arrow covers a keep-clear rectangle (the clock, a panel, a button) and no two arrows cover each
// other. An arrow of size s (the triangle UIGeometry::arrow draws) fits in a circle of radius
// s / sqrt 2 round its point, so arrows are kept that circle clear of the rectangles and two circles'
// width apart (along the border, twice that round a corner).
//
// When the rectangles leave too little border for all arrows, they are ignored; when the whole
// border is too short, the arrows share it evenly.
class ArrowLayout {
 public:
  static std::vector<Vec2> place(const std::vector<Vec2>& wanted, const Rect& frame,
                                 const std::vector<Rect>& keepClear, float arrowSize);

  // The radius of the circle round an arrow of this size.
  static float reach(float arrowSize);
  // Border coordinate: distance along the frame's border counter-clockwise from its bottom-left
  // corner (bottom edge first), for the point of the border nearest to p; and back.
  static float borderCoordinate(const Rect& frame, Vec2 p);
  static Vec2 borderPoint(const Rect& frame, float s);

  // Positions on a circle of the given length, moved as little as possible (least squares along the
  // circle) so that neighbours are at least gap apart. gap is lowered to length / n when needed.
  static std::vector<float> spreadOnCircle(const std::vector<float>& wanted, float length, float gap);
};

}  // namespace engine::ui
