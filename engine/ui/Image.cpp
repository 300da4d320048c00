#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"

namespace engine::ui {

void Image::setFillOrigin(int origin) {
  const int limit = fillMethod_ == FillMethod::Radial360 ? 4 : 2;
  if (origin < 0 || origin >= limit) {
    Log::warning("Image: fill origin " + std::to_string(origin) + " does not exist for this fill method");
    return;
  }
  fillOrigin_ = origin;
}

void Image::setFillAmount(float amount) {
  fillAmount_ = MathUtil::clamp01(amount);
}

namespace {
// The point where a ray from the centre at this angle (degrees, counter-clockwise from +x) leaves
// the unit square.
Vec2 squareEdge(float degrees) {
  const float r = degrees * MathUtil::deg2Rad;
  const Vec2 d(std::cos(r), std::sin(r));
  const float m = std::max(std::fabs(d.x), std::fabs(d.y));
  return Vec2(0.5f) + d * (0.5f / m);
}
}  // namespace

std::vector<Vec2> Image::fillPolygon() const {
  auto quad = [](float x0, float y0, float x1, float y1) {
    return std::vector<Vec2>{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
  };
  if (type_ != Type::Filled) return quad(0, 0, 1, 1);
  const float f = fillAmount_;
  if (f <= 0.0f) return {};
  switch (fillMethod_) {
    case FillMethod::Horizontal:
      return fillOrigin_ == kOriginRight ? quad(1.0f - f, 0, 1, 1) : quad(0, 0, f, 1);
    case FillMethod::Vertical:
      return fillOrigin_ == kOriginTop ? quad(0, 1.0f - f, 1, 1) : quad(0, 0, 1, f);
    case FillMethod::Radial360:
      break;
  }
  static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // Bottom, Right, Top, Left
  const float a0 = kStart[fillOrigin_ & 3];
  const float s = fillClockwise_ ? -1.0f : 1.0f;
  const float sweep = f * 360.0f;
  std::vector<Vec2> fan{Vec2(0.5f), squareEdge(a0)};
  // The square's corners lie at 45 + 90k degrees; each one the sweep passes becomes an outline point.
  const float firstOffset =
      fillClockwise_ ? MathUtil::repeat(a0 - 45.0f, 90.0f) : MathUtil::repeat(45.0f - a0, 90.0f);
  for (float off = firstOffset > 0.0f ? firstOffset : 90.0f; off < sweep; off += 90.0f)
    fan.push_back(squareEdge(a0 + s * off));
  fan.push_back(squareEdge(a0 + s * sweep));
  return fan;
}

}  // namespace engine::ui
