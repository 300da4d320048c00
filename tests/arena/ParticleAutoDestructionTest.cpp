#include "arena/ParticleAutoDestruction.h"

#include "ArenaBaseFixture.h"
#include "arena/EffectTemplates.h"

namespace {

using arena::ParticleAutoDestruction;
using engine::GameObject;
using engine::ParticleSystem;

class ParticleAutoDestructionTest : public arenabase::ArenaBaseTest {
 protected:
  ParticleAutoDestructionTest() {
    e->templates().define("Empty_fx", [] {
      GameObject* g = GameObject::create("Empty_fx");
      g->addComponent<ParticleAutoDestruction>();
      return g;
    });
    // A short burst on a child, so the collection must look below the object itself.
    e->templates().define("Pop_fx", [] {
      GameObject* g = GameObject::create("Pop_fx");
      GameObject* c = GameObject::create("Burst", g->transform());
      auto* ps = c->addComponent<ParticleSystem>();
      ps->settings.looping = false;
      ps->settings.duration = 0.1f;
      ps->settings.rateOverTime = 0.0f;
      ps->settings.bursts = {engine::ParticleBurst{0.0f, 5, 1, 0.01f}};
      ps->settings.startLifetime = 0.2f;
      g->addComponent<ParticleAutoDestruction>();
      return g;
    });
  }
  // Frames until the object went back to the pool (inactive); -1 when it did not within the limit.
  int framesUntilReturned(GameObject* g, int limit) {
    for (int i = 1; i <= limit; ++i) {
      frames(1);
      if (!g->activeSelf()) return i;
    }
    return -1;
  }
};

TEST_F(ParticleAutoDestructionTest, AnEffectWithoutParticlesReturnsOnItsFirstCheck) {
  GameObject* g = pool().Get("Empty_fx");
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->getComponent<ParticleAutoDestruction>()->particleSystems.empty());
  EXPECT_EQ(framesUntilReturned(g, 10), 3);
  EXPECT_EQ(pool().QueuedCount("Empty_fx"), 1u);
}

TEST_F(ParticleAutoDestructionTest, EveryUseFromThePoolPlaysAndReturnsAgain) {
  GameObject* g = pool().Get("Pop_fx");
  auto* auto_ = g->getComponent<ParticleAutoDestruction>();
  ASSERT_EQ(auto_->particleSystems.size(), 1u);
  ParticleSystem* ps = auto_->particleSystems[0].get();
  EXPECT_TRUE(ps->isPlaying());
  const int first = framesUntilReturned(g, 120);
  ASSERT_GT(first, 0);
  EXPECT_GE(first, 12);  // not before the 0.2 s particles have died
  EXPECT_EQ(ps->particleCount(), 0u);

  EXPECT_EQ(pool().Get("Pop_fx"), g);
  EXPECT_TRUE(ps->isPlaying());
  const int second = framesUntilReturned(g, 120);
  EXPECT_GT(second, 0);
  EXPECT_LE(std::abs(second - first), 3);
}

TEST_F(ParticleAutoDestructionTest, BurstsOfTheArenaReturnAndAurasStay) {
  arena::defineEffectTemplates(e->templates());
  for (const char* burst : {"Eat_fx", "Upgrade_speedup_fx", "Upgrade_levelup_fx", "Wall_fx"}) {
    GameObject* g = pool().Get(burst);
    ASSERT_NE(g, nullptr) << burst;
    EXPECT_GT(framesUntilReturned(g, 150), 0) << burst << " should be back within 2.5 s";
  }
  // Magnet and shield last as long as their owner keeps them (3 s and more); they never end alone.
  for (const char* aura : {"Magnet_fx", "Shield_fx"}) {
    GameObject* g = pool().Get(aura);
    ASSERT_NE(g, nullptr) << aura;
    EXPECT_EQ(framesUntilReturned(g, 300), -1) << aura;
    pool().Push(g);
  }
}

}  // namespace
