/*
 * Tests the arena's object pool: Get copies a named template, Push switches the copy off and
 * queues it, and a later Get hands it back, oldest first. The fixture defines two templates, one
 * with a component that records its position at each enable and one with a tilted rest pose. The
 * tests read queue counts, names, parents and poses to see what the pool did. The later cases
 * cover scene loads, a new engine, unknown names, null, double pushes and destroyed objects.
 */
#include "arena/PoolMgr.h"

#include <vector>

#include "ArenaBaseFixture.h"
#include "engine/math/MathUtil.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Records where its object stood each time it was enabled.
class PoseProbe : public engine::Component {
 public:
  std::vector<Vec3> enabledAt;
  // Reads the position inside the callback, so an object switched on first and moved afterwards
  // would leave its old position here.
  void onEnable() override { enabledAt.push_back(transform()->position()); }
};

class PoolMgrTest : public arenabase::ArenaBaseTest {
 protected:
  PoolMgrTest() { defineTemplates(); }
  // Kept apart from the constructor because templates belong to the engine: a test that calls
  // freshEngine() has to define them again before its next Get.
  void defineTemplates() {
    e->templates().define("Feed1.0", [] {
      GameObject* g = GameObject::create("Feed1.0");
      g->addComponent<PoseProbe>();
      return g;
    });
    e->templates().define("Eat_fx", [] {
      GameObject* g = GameObject::create("Eat_fx");
      g->transform()->setRotation(engine::MathUtil::euler(Vec3(-90.0f, 0.0f, 0.0f)));
      return g;
    });
  }
};

TEST_F(PoolMgrTest, CopiesAreReusedInTheOrderTheyWerePushed) {
  GameObject* a = pool().Get("Feed1.0");
  GameObject* b = pool().Get("Feed1.0");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->name(), "Feed1.0(Clone)");
  EXPECT_TRUE(a->activeSelf());
  // Pushed in the reverse of the order they were taken. Getting b back first proves a queue; a
  // stack would return a.
  pool().Push(b);
  pool().Push(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(pool().QueuedCount("Feed1.0"), 2u);
  EXPECT_EQ(pool().Get("Feed1.0"), b);
  EXPECT_EQ(pool().Get("Feed1.0"), a);
  EXPECT_EQ(pool().Get("Feed1.0")->name(), "Feed1.0(Clone)");  // a third copy, made fresh
}

TEST_F(PoolMgrTest, PushGroupsByTemplateUnderTheRoot) {
  GameObject* fx = pool().Get("Eat_fx");
  GameObject* holder = GameObject::create("Head");
  holder->transform()->setPosition(Vec3(4.0f, 0.0f, 0.0f));
  fx->transform()->setParent(holder->transform(), false);
  // Read while the object hangs under a holder that stands off the origin, so a Push that kept the
  // local pose instead would show up as a shift below.
  const Vec3 world = fx->transform()->position();
  pool().Push(fx);
  EXPECT_EQ(pool().QueuedCount("Eat_fx"), 1u);
  engine::Transform* group = fx->transform()->parent();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->gameObject()->name(), "Eat_fxPool");
  ASSERT_NE(group->parent(), nullptr);
  EXPECT_EQ(group->parent()->gameObject()->name(), "ObjectPool");
  EXPECT_EQ(group->parent()->gameObject(), pool().Root());
  EXPECT_EQ(fx->transform()->position(), world);  // world position kept

  // A name with "(Clone)" more than once still finds the template's queue.
  GameObject* odd = GameObject::create("Eat_fx(Clone)(Clone)");
  // This object never came from Get, so the pool can only go by its name: both markers are
  // stripped, which leaves "Eat_fx" and a second entry in that queue.
  pool().Push(odd);
  EXPECT_EQ(pool().QueuedCount("Eat_fx"), 2u);
  EXPECT_EQ(arena::PoolMgr::KeyOf("A(Clone)B(Clone)"), "AB");
}

TEST_F(PoolMgrTest, GetPlacesBeforeActivating) {
  GameObject* g = pool().Get("Feed1.0", Vec3(1.0f, 2.0f, 3.0f));
  auto* probe = g->getComponent<PoseProbe>();
  pool().Push(g);
  const engine::Quat turn = engine::MathUtil::euler(Vec3(0.0f, 90.0f, 0.0f));
  EXPECT_EQ(pool().Get("Feed1.0", Vec3(7.0f, 0.0f, -2.0f), turn), g);
  ASSERT_FALSE(probe->enabledAt.empty());
  // The last record is the enable caused by the second Get. Had the pool switched the object on
  // before placing it, this would still be (1, 2, 3).
  EXPECT_EQ(probe->enabledAt.back(), Vec3(7.0f, 0.0f, -2.0f));
  EXPECT_NEAR(glm::dot(g->transform()->rotation(), turn), 1.0f, 1e-5f);
  // The template's own pose is what a fresh copy starts with.
  const engine::Quat tilt = engine::MathUtil::euler(Vec3(-90.0f, 0.0f, 0.0f));
  GameObject* fx = pool().Get("Eat_fx");
  ASSERT_NE(fx, nullptr);
  // A quaternion and its negative are the same rotation, so a dot product of 1 or -1 is a match;
  // abs() accepts both.
  EXPECT_NEAR(std::abs(glm::dot(fx->transform()->rotation(), tilt)), 1.0f, 1e-5f);
  EXPECT_NEAR(std::abs(glm::dot(pool().TemplateRotation("Eat_fx"), tilt)), 1.0f, 1e-5f);
}

TEST_F(PoolMgrTest, ASceneChangeStartsAFreshPool) {
  GameObject* old = pool().Get("Feed1.0");
  pool().Push(old);
  // Kept only to compare addresses. The load takes the old root away, so it must not be followed
  // afterwards.
  GameObject* oldRoot = pool().Root();
  e->scenes().addScene("next", [] {});
  e->scenes().loadNow("next");
  // After the load there is no root until the next Get builds one.
  EXPECT_EQ(pool().Root(), nullptr);
  GameObject* fresh = pool().Get("Feed1.0");
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(pool().Root(), nullptr);
  EXPECT_NE(pool().Root(), oldRoot);
  EXPECT_EQ(pool().Root()->name(), "ObjectPool");
  EXPECT_EQ(pool().QueuedCount("Feed1.0"), 0u);
  EXPECT_FALSE(fresh->isDestroyRequested());

  freshEngine();  // a new engine in the next test starts clean as well
  defineTemplates();
  EXPECT_NE(pool().Get("Feed1.0"), nullptr);
}

TEST_F(PoolMgrTest, BadInputIsRefusedWithoutHarm) {
  EXPECT_EQ(pool().Get("NoSuchTemplate"), nullptr);
  EXPECT_TRUE(engine::Log::contains(engine::LogLevel::Error, "NoSuchTemplate"));
  pool().Push(nullptr);

  // An object pushed twice waits once, so two Gets never hand out the same object.
  GameObject* g = pool().Get("Feed1.0");
  pool().Push(g);
  pool().Push(g);
  EXPECT_EQ(pool().QueuedCount("Feed1.0"), 1u);
  GameObject* first = pool().Get("Feed1.0");
  GameObject* second = pool().Get("Feed1.0");
  // The single queued entry goes to the first Get, so the second has to make a new copy. With two
  // entries both would be g.
  EXPECT_EQ(first, g);
  EXPECT_NE(second, g);

  // A queued object destroyed behind the pool's back is skipped.
  pool().Push(first);
  e->destroyImmediate(first);
  // The queue's one entry is now dead, so Get has to pass over it and make a copy. The pointer in
  // first is not used again.
  GameObject* third = pool().Get("Feed1.0");
  ASSERT_NE(third, nullptr);
  EXPECT_NE(third, second);
}

}  // namespace
