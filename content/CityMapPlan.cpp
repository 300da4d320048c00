/*
 * Builds a plan by running a temporary generator over the layout, and derives the playable and
 * ground rectangles from the plan's own layout.
 */
#include "content/CityMapPlan.h"

#include "content/CityMapGenerator.h"

namespace content {

CityMapPlan CityMapPlan::generate(const CityMapLayout& layout) {
  return CityMapGenerator(layout).run();
}

GroundRect CityMapPlan::bounds() const {
  return {-layout_.size.x * 0.5f, -layout_.size.y * 0.5f, layout_.size.x * 0.5f, layout_.size.y * 0.5f};
}

GroundRect CityMapPlan::groundRect() const {
  return bounds().inset(-layout_.margin);
}

}  // namespace content
