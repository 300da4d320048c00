/*
 * Checks which axis-aligned boxes meet a cone that runs from an eye to a target, its radius
 * changing evenly between the two ends. Expected answers follow from the distance between box and
 * line.
 */
#include <gtest/gtest.h>

#include "engine/render/SightCone.h"

using namespace engine;

namespace {

// Takes full sizes, while Bounds stores half of them.
Bounds box(Vec3 centre, Vec3 size) {
  return Bounds{centre, size * 0.5f};
}

TEST(SightConeTest, BoxesMeetTheConeByItsTaperedRadius) {
  // Eye at the origin, target 20 ahead; radius 0 at the eye, 4 at the target.
  const SightCone cone{{0, 0, 0}, {0, 0, 20}, 0.0f, 4.0f};
  struct Case {
    const char* what;
    Bounds b;
    bool meets;
  };
  // The radius at depth z is z / 5. At z = 18 it is 3.6 and reaches a box starting at x = 3.1; at
  // z = 2 it is 0.4 and doesn't. Past the target the end radius of 4 still counts: a box from z =
  // 23 meets, one from 25 doesn't.
  const Case cases[] = {
      {"across the axis", box({0, 0, 10}, {1, 1, 1}), true},
      {"beside the axis near the target, inside its radius", box({3.2f, 0, 18}, {0.2f, 0.2f, 0.2f}), true},
      {"as far beside near the eye, where the cone is thin", box({3.2f, 0, 2}, {0.2f, 0.2f, 0.2f}), false},
      {"behind the eye", box({0, 0, -3}, {1, 1, 1}), false},
      {"past the target, within its end radius", box({0, 0, 23.5f}, {1, 1, 1}), true},
      {"past the target, beyond its end radius", box({0, 0, 25.5f}, {1, 1, 1}), false},
      {"holding the eye", box({0, 0, 0}, {2, 2, 2}), true},
      {"a wall the line passes through", box({0, 0, 12}, {40, 40, 0.1f}), true},
      {"just clear of the cone's side", box({2.8f, 0, 10}, {1, 1, 1}), false},
      {"touching the cone's side", box({2.5f, 0, 10}, {1, 1, 1}), true},
  };
  for (const Case& c : cases) EXPECT_EQ(cone.intersects(c.b), c.meets) << c.what;
}

TEST(SightConeTest, SlantedLineAndEyeOnTarget) {
  // A camera up and behind a point on the ground, as a follow camera stands.
  const SightCone slant{{0, 20, -20}, {0, 0, 0}, 0.5f, 2.0f};
  // The line runs along y = -z. At z = -8 it is at y = 8, inside this block of height 10.
  EXPECT_TRUE(slant.intersects(box({0, 5, -6}, {4, 10, 4}))) << "a block rising into the line";
  EXPECT_FALSE(slant.intersects(box({0, 1, -12}, {4, 2, 4}))) << "a low block under the line";
  EXPECT_FALSE(slant.intersects(box({0, 5, 6}, {4, 10, 4}))) << "a block beyond the target";
  // A line of no length acts as a ball of radius 0.5: a box 0.3 away meets it, one 0.9 away
  // doesn't.
  const SightCone point{{1, 1, 1}, {1, 1, 1}, 0.5f, 0.5f};
  EXPECT_TRUE(point.intersects(box({1.4f, 1, 1}, {0.2f, 0.2f, 0.2f})));
  EXPECT_FALSE(point.intersects(box({2, 1, 1}, {0.2f, 0.2f, 0.2f})));
}

}  // namespace
