#include "tests/physics/PhysicsTestUtil.h"

using namespace engine;

namespace {

class BroadphasePairs : public physicstest::PhysicsTest {};

// A body made inside its parent's collider does not collide with it (one hierarchy). Let go of
// the parent while they still overlap, it lands on it like on anything else, whether the parent
// stays put or the body's box keeps touching the parent's all along.
TEST_F(BroadphasePairs, BodyLetGoOfItsParentCollidesWithIt) {
  struct Case {
    const char* name;
    float start;  // the crate's height when it is let go
  };
  const Case cases[] = {
      {"sunk into its parent's top", 0.45f},
      {"resting on it", 0.5f},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* floor = box("floor", glm::vec3(x, -0.5f, 0.0f), glm::vec3(4.0f, 1.0f, 4.0f));
    GameObject* crate = box("crate", glm::vec3(x, c.start, 0.0f));
    crate->addComponent<Rigidbody>();
    crate->transform()->setParent(floor->transform(), true);
    steps(1);
    crate->transform()->setParent(nullptr, true);
    steps(100);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
    x += 10.0f;
  }
}

}  // namespace
