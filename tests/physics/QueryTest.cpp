/*
 * Checks the questions a game can ask of the physics world: which colliders a sphere overlaps, and
 * what a ray hits first. The tests place colliders, step the engine so the world takes them in,
 * and compare the names found with those expected. Some change the scene after the step on
 * purpose, to show that a query doesn't need another one. The last test covers gravity, which
 * follows whichever engine is current.
 */
#include "tests/physics/PhysicsTestUtil.h"

using namespace engine;

namespace {

// The base constructor resets the layers before this one runs, so the two names defined here are
// in place for each test.
class Queries : public physicstest::PhysicsTest {
 public:
  Queries() {
    PhysicsLayers::define(8, "Prop");
    PhysicsLayers::define(9, "Wall");
  }
  // Sorted, so a comparison doesn't depend on the order in which a query reports its hits.
  // Expected lists must be written in alphabetical order.
  std::vector<std::string> names(const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->gameObject()->name());
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(Queries, OverlapSphereByMaskAndTriggers) {
  // The wall covers x from -0.5 to 0.5, the feed 1.75 to 2.25 and the crate -2.5 to -1.5. The far
  // box starts at x = 8.5, out of reach of a sphere of radius 3 around the origin.
  box("wall", glm::vec3(0.0f, 0.0f, 0.0f))->setLayer(9);
  sphere("feed", glm::vec3(2.0f, 0.0f, 0.0f), 0.25f, true)->setLayer(8);
  GameObject* resting = box("crate", glm::vec3(-2.0f, 0.0f, 0.0f));
  resting->setLayer(8);
  // Asleep, the crate stays where it was put although there is no ground, and the cases show that
  // a sleeping body is still found.
  resting->addComponent<Rigidbody>()->sleep();
  box("far", glm::vec3(9.0f, 0.0f, 0.0f))->setLayer(8);
  steps(1);
  const std::uint32_t prop = PhysicsLayers::mask({"Prop"});
  struct Case {
    glm::vec3 center;
    float radius;
    std::uint32_t mask;
    bool triggers;
    std::vector<std::string> expected;
  };
  // The corner cases are 0.7 * 1.414 = 0.99 away from the wall's edge, so radius 0.95 misses and
  // 1.0 hits. The feed's surface is 0.6 - 0.25 = 0.35 from its probe, so 0.4 hits and 0.3 misses.
  const Case cases[] = {
      {glm::vec3(0.0f), 3.0f, PhysicsLayers::kAllLayers, true, {"crate", "feed", "wall"}},
      {glm::vec3(0.0f), 3.0f, prop, true, {"crate", "feed"}},
      {glm::vec3(0.0f), 3.0f, prop, false, {"crate"}},
      {glm::vec3(0.0f), 3.0f, PhysicsLayers::mask({"Wall"}), true, {"wall"}},
      {glm::vec3(0.0f), 3.0f, 0u, true, {}},
      // Exact shapes, not bounds: the box corner (0.5, 0.5) is 0.707 from the origin.
      {glm::vec3(1.2f, 1.2f, 0.0f), 0.95f, PhysicsLayers::kAllLayers, true, {}},
      {glm::vec3(1.2f, 1.2f, 0.0f), 1.0f, PhysicsLayers::kAllLayers, true, {"wall"}},
      {glm::vec3(2.0f, 0.6f, 0.0f), 0.4f, PhysicsLayers::kAllLayers, true, {"feed"}},
      {glm::vec3(2.0f, 0.6f, 0.0f), 0.4f, PhysicsLayers::kAllLayers, false, {}},
      {glm::vec3(2.0f, 0.6f, 0.0f), 0.3f, PhysicsLayers::kAllLayers, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.center.x << "," << c.center.y << " r " << c.radius);
    EXPECT_EQ(names(world().overlapSphere(c.center, c.radius, c.mask, c.triggers)), c.expected);
  }
}

TEST_F(Queries, OverlapSeesChangesMadeSinceTheStep) {
  GameObject* wall = box("wall", glm::vec3(0.0f));
  steps(1);
  // No step follows these two changes: the query itself must see the new box and leave out the
  // disabled one.
  box("new", glm::vec3(1.0f, 0.0f, 0.0f));
  wall->getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_EQ(names(Physics::overlapSphere(glm::vec3(0.0f), 2.0f)), (std::vector<std::string>{"new"}));
  // A radius that is not a number finds nothing.
  EXPECT_TRUE(Physics::overlapSphere(glm::vec3(0.0f), NAN).empty());
}

// The step walks every collider's transform for moves: each moved one, wherever it sits in the
// walk (first, last, next to another moved one), is found at its new place and not at its old.
TEST_F(Queries, StepPicksUpEveryMovedCollider) {
  const std::vector<std::string> all = {"a", "b", "c", "d", "e"};
  std::vector<GameObject*> boxes;
  for (std::size_t i = 0; i < all.size(); ++i)
    boxes.push_back(box(all[i], glm::vec3(3.0f * static_cast<float>(i), 0.0f, 0.0f)));
  steps(1);
  // Indices of the boxes to move. Each list is in ascending order because the results below are
  // collected from left to right and compared unsorted.
  const std::vector<std::vector<std::size_t>> cases = {{}, {0, 1, 2, 3, 4}, {4}, {0}, {1, 2}, {3}, {2, 4}};
  for (const auto& moved : cases) {
    SCOPED_TRACE(testing::Message() << moved.size() << " moved");
    // Starts with every box below and none above; each move takes a name from one list to the
    // other.
    std::vector<std::string> up, down = all;
    for (std::size_t i : moved) {
      boxes[i]->transform()->setPosition(glm::vec3(3.0f * static_cast<float>(i), 10.0f, 0.0f));
      up.push_back(all[i]);
      std::erase(down, all[i]);
    }
    steps(1);
    std::vector<std::string> low, high;
    for (std::size_t i = 0; i < all.size(); ++i) {
      // Boxes are 3 apart and 1 wide, so a probe of radius 0.5 reaches only the box at its own
      // place. A stale or doubled entry would show up as an extra name.
      const float x = 3.0f * static_cast<float>(i);
      for (Collider* c : Physics::overlapSphere(glm::vec3(x, 0.0f, 0.0f), 0.5f))
        low.push_back(c->gameObject()->name());
      for (Collider* c : Physics::overlapSphere(glm::vec3(x, 10.0f, 0.0f), 0.5f))
        high.push_back(c->gameObject()->name());
    }
    EXPECT_EQ(low, down);
    EXPECT_EQ(high, up);
    for (std::size_t i : moved)
      boxes[i]->transform()->setPosition(glm::vec3(3.0f * static_cast<float>(i), 0.0f, 0.0f));
    // The boxes are back in their row and the step takes that in, so the next case starts from the
    // same layout.
    steps(1);
  }
}

TEST_F(Queries, OverlapNamesEachChildOfACompoundBody) {
  GameObject* cart = GameObject::create("cart");
  // Two colliders on one object with one Rigidbody form a single body, yet a query must report the
  // collider that was touched and not just the body.
  auto* left = cart->addComponent<BoxCollider>();
  left->setCenter(glm::vec3(-1.0f, 0.0f, 0.0f));
  auto* right = cart->addComponent<SphereCollider>();
  right->setCenter(glm::vec3(1.0f, 0.0f, 0.0f));
  cart->addComponent<Rigidbody>()->setUseGravity(false);
  cart->transform()->setEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));  // +x local becomes -z world
  steps(1);
  EXPECT_EQ(Physics::overlapSphere(glm::vec3(0.0f, 0.0f, -1.0f), 0.1f), std::vector<Collider*>{right});
  EXPECT_EQ(Physics::overlapSphere(glm::vec3(0.0f, 0.0f, 1.0f), 0.1f), std::vector<Collider*>{left});
  // A sphere around both finds two entries, one for each collider of the same object.
  EXPECT_EQ(Physics::overlapSphere(glm::vec3(0.0f), 2.0f).size(), 2u);
}

TEST_F(Queries, RaycastFindsTheNearestMatchingCollider) {
  sphere("feed", glm::vec3(-2.0f, 0.0f, 0.0f), 0.5f, true)->setLayer(8);
  box("wall", glm::vec3(0.0f))->setLayer(9);
  steps(1);
  struct Case {
    std::uint32_t mask;
    bool triggers;
    const char* expected;
    float distance;
  };
  // The ray starts at x = -5. The feed's surface is at -2.5, which is 2.5 away, and the wall's
  // face is at -0.5, which is 4.5 away. Leaving out triggers or choosing the wall's layer lets the
  // ray pass the feed.
  for (Case c : {Case{PhysicsLayers::kAllLayers, true, "feed", 2.5f},
                 Case{PhysicsLayers::kAllLayers, false, "wall", 4.5f},
                 Case{PhysicsLayers::mask({"Wall"}), true, "wall", 4.5f}, Case{0u, true, nullptr, 0.0f}}) {
    RaycastHit hit;
    // The direction has length 2 on purpose. Distances are still in world units: counted in
    // lengths of the direction, the feed would be at 1.25.
    bool found = Physics::raycast(glm::vec3(-5.0f, 0.0f, 0.0f), glm::vec3(2.0f, 0.0f, 0.0f), &hit, 100.0f,
                                  c.mask, c.triggers);
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  }
  // A reach of 1 ends at x = -4, before the first collider. The hit pointer may be null when only
  // the answer matters.
  EXPECT_FALSE(Physics::raycast(glm::vec3(-5.0f, 0.0f, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f), nullptr, 1.0f));
  // A direction of zero length hits nothing.
  EXPECT_FALSE(Physics::raycast(glm::vec3(-5.0f, 0.0f, 0.0f), glm::vec3(0.0f), nullptr, 10.0f));
}

}  // namespace

namespace {

// Gravity is each engine's own: set in one, it is not seen by the next one, nor by one nested inside.
TEST(PhysicsGravity, BelongsToTheRunningEngine) {
  enginetest::QuietLog quiet;
  {
    Engine first;
    Physics::setGravity(glm::vec3(0.0f, -3.0f, 0.0f));
    EXPECT_EQ(Physics::gravity(), glm::vec3(0.0f, -3.0f, 0.0f));
    {
      // While it lives, the inner engine is the one the static calls reach, and it starts with the
      // default gravity. Once it is gone they reach the outer engine again, whose value must be
      // untouched.
      Engine nested;
      EXPECT_EQ(Physics::gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
      Physics::setGravity(glm::vec3(1.0f, 0.0f, 0.0f));
    }
    EXPECT_EQ(Physics::gravity(), glm::vec3(0.0f, -3.0f, 0.0f));
  }
  // Made after the first engine is gone, so a value left behind in static state would show here.
  Engine second;
  EXPECT_EQ(Physics::gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
}

}  // namespace
