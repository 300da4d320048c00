/*
 * Asks an FXManager on a snake head for effects by short name and checks which pooled copy arrives
 * and how it is placed under the head. The fixture defines the templates, creates the catalogue
 * and the head with its inactive long effect, and then runs one frame so that the manager's start
 * step has happened. The head is turned and scaled away from the defaults, so a wrong parent,
 * scale or rotation shows up in the numbers. The other tests cover unknown names, the early
 * level-up throttle and a call made before the start step.
 */
#include "arena/FXManager.h"

#include <cmath>
#include <string>

#include "ArenaBaseFixture.h"
#include "arena/EffectTemplates.h"
#include "arena/ResourcesManager.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"

namespace {

using arena::FXManager;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;

class FXManagerTest : public arenabase::ArenaBaseTest {
 protected:
  FXManagerTest() {
    arena::defineEffectTemplates(e->templates());
    GameObject::create("Catalogue")->addComponent<arena::ResourcesManager>();
    head = GameObject::create("Snake1_head(Clone)");
    head->transform()->setPosition(Vec3(10.0f, 0.0f, -4.0f));
    head->transform()->setRotation(engine::MathUtil::euler(Vec3(0.0f, 90.0f, 0.0f)));
    head->transform()->setLocalScale(Vec3(1.1f));
    longFx = GameObject::create("SpeedUp_fx_New", head->transform());
    // Switched off at first, so that the speed-up test can tell that ShowFX turned it on.
    longFx->setActive(false);
    fx = head->addComponent<FXManager>();
    frames(1);  // start-up step loads the templates
  }
  // A quaternion and its negative describe the same rotation, so the absolute value of the dot
  // product is compared with 1.
  static bool sameRotation(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

  GameObject* head = nullptr;
  GameObject* longFx = nullptr;
  FXManager* fx = nullptr;
};

TEST_F(FXManagerTest, EffectsSitOnTheHeadScaledAndOffsetAsNamed) {
  // A row pairs the short name given to ShowFX with the template it must use. The scale multiplies
  // the head's own, the offset is in the head's local space, and headRotation says whether the
  // copy takes the head's rotation or keeps the template's.
  struct Case {
    const char* name;
    const char* templ;
    float scale;
    bool hasOffset;
    Vec3 offset;
    bool headRotation;
  };
  const Case cases[] = {
      {"Eat", "Eat_fx", 1.0f, true, {0.0f, 0.0f, 2.2f}, false},
      {"Magnet", "Magnet_fx", 3.7f, true, {0.0f, 0.5f, 0.0f}, false},
      {"LevelUp", "Upgrade_levelup_fx", 1.25f, false, {}, false},
      {"Wall", "Wall_fx", 1.5f, true, {0.0f, 0.2f, 2.7f}, true},
      {"Shield", "Shield_fx", 3.0f, true, {0.0f, 0.0f, 0.45f}, false},
  };
  for (const Case& c : cases) {
    GameObject* got = fx->ShowFX(c.name);
    ASSERT_NE(got, nullptr) << c.name;
    EXPECT_EQ(got->name(), std::string(c.templ) + "(Clone)");
    EXPECT_TRUE(got->activeInHierarchy()) << c.name;
    EXPECT_EQ(got->transform()->parent(), head->transform()) << c.name;
    const Vec3 s = got->transform()->localScale();
    // The local scale carries the head's 1.1 on top of the effect's factor: Magnet gives 1.1 * 3.7
    // = 4.07.
    EXPECT_NEAR(s.x, 1.1f * c.scale, 1e-5f) << c.name;
    EXPECT_NEAR(s.z, 1.1f * c.scale, 1e-5f) << c.name;
    const Vec3 local = c.hasOffset ? c.offset : Vec3(0.0f);
    const Vec3 p = got->transform()->localPosition();
    EXPECT_NEAR(glm::length(p - local), 0.0f, 1e-4f) << c.name;
    // World rotations are compared: although the copy is a child of the head, it must not pick up
    // the head's 90 degree turn unless the row asks for it.
    const Quat expected = c.headRotation ? head->transform()->rotation() : pool().TemplateRotation(c.templ);
    EXPECT_TRUE(sameRotation(got->transform()->rotation(), expected)) << c.name;
  }
  EXPECT_EQ(fx->levelUp_TEMP.get()->name(), "Upgrade_levelup_fx(Clone)");

  // A reused copy comes back with the template's rotation, not the one it left with.
  GameObject* eat = fx->ShowFX("Eat");
  eat->transform()->setRotation(engine::MathUtil::euler(Vec3(30.0f, 10.0f, 0.0f)));
  pool().Push(eat);
  // No frame has run since the loop, so its Eat copy is still in use and the copy just pushed is
  // the one handed back.
  EXPECT_EQ(fx->ShowFX("Eat"), eat);
  EXPECT_TRUE(sameRotation(eat->transform()->rotation(), pool().TemplateRotation("Eat_fx")));
}

TEST_F(FXManagerTest, SpeedUpShowsABurstAndTheOneLongEffect) {
  EXPECT_EQ(fx->ShowFX("SpeedUp"), longFx);
  EXPECT_EQ(fx->ShowFX("SpeedUp"), longFx);
  EXPECT_TRUE(longFx->activeSelf());
  int bursts = 0;
  for (engine::Transform* c : head->transform()->children())
    if (c->gameObject()->name() == "Upgrade_speedup_fx(Clone)") {
      ++bursts;
      EXPECT_NEAR(c->localScale().x, 2.2f, 1e-5f);
      EXPECT_NEAR(glm::length(c->localPosition()), 0.0f, 1e-4f);
    }
  // Two calls leave two separate bursts, each at 1.1 * 2 = 2.2, while the long effect remains the
  // one existing child.
  EXPECT_EQ(bursts, 2);
}

TEST_F(FXManagerTest, UnknownNamesPlaceNothing) {
  const std::size_t children = head->transform()->childCount();
  // Names are matched by exact case, and the long effect's object name does not count as an effect
  // name.
  for (const char* name : {"", "eat", "Fire", "SpeedUp_fx_New"}) EXPECT_EQ(fx->ShowFX(name), nullptr) << name;
  EXPECT_EQ(head->transform()->childCount(), children);
}

TEST_F(FXManagerTest, TheLevelUpThrottleHoldsOnlyInTheFirstSecondAndAHalf) {
  // Nothing has been shown yet, so the true answer for LevelUp comes from the clock and not from
  // an effect on the head.
  EXPECT_TRUE(fx->HasFX("LevelUp"));
  EXPECT_FALSE(fx->HasFX("Eat"));
  while (engine::Time::time() <= 1.5f) frames(1);
  EXPECT_FALSE(fx->HasFX("LevelUp"));
}

// Component and request come in the same frame here, so ShowFX cannot rely on the start step
// having loaded the templates.
TEST_F(FXManagerTest, AHeadBuiltBeforeItsStartStepStillGetsEffects) {
  GameObject* other = GameObject::create("Other");
  auto* early = other->addComponent<FXManager>();
  ASSERT_NE(early->ShowFX("Eat"), nullptr);  // before any frame ran its start step
}

}  // namespace
