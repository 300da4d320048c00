/*
 * Registers the effect templates on a fresh engine, takes a copy of each from the pool and checks
 * its tag, its self-return component and its particle systems. The copies are held in a list while
 * a few frames run, and then their live particles are counted.
 */
#include "arena/EffectTemplates.h"

#include <string>
#include <vector>

#include "ArenaBaseFixture.h"
#include "arena/ParticleAutoDestruction.h"
#include "engine/render/ParticleSystem.h"

namespace {

class EffectTemplatesTest : public arenabase::ArenaBaseTest {};

TEST_F(EffectTemplatesTest, SixTaggedSelfReturningEffectsFiledUnderFX) {
  arena::defineEffectTemplates(e->templates());
  const std::vector<std::string> names = {"Eat_fx",  "Upgrade_speedup_fx", "Magnet_fx", "Upgrade_levelup_fx",
                                          "Wall_fx", "Shield_fx"};
  // Comparing the whole vector pins the order in which the folder lists its templates as well as
  // their names.
  EXPECT_EQ(e->templates().inFolder("FX"), names);
  std::vector<arena::ParticleAutoDestruction*> effects;
  for (const std::string& name : names) {
    engine::GameObject* g = pool().Get(name);
    ASSERT_NE(g, nullptr) << name;
    EXPECT_EQ(g->tag(), "FX") << name;
    auto* fx = g->getComponent<arena::ParticleAutoDestruction>();
    ASSERT_NE(fx, nullptr) << name;
    EXPECT_GE(fx->particleSystems.size(), 1u) << name;
    for (auto& ps : fx->particleSystems) {
      EXPECT_TRUE(ps->isPlaying()) << name;
      EXPECT_EQ(ps->gameObject()->tag(), "FX") << name;  // culling tells effects by their tag
    }
    effects.push_back(fx);
  }
  frames(6);
  for (std::size_t i = 0; i < effects.size(); ++i) {
    std::size_t live = 0;
    // Particles are summed over an effect's systems, so one system may still be empty after these
    // 0.1 s as long as another has emitted.
    for (auto& ps : effects[i]->particleSystems) live += ps->particleCount();
    EXPECT_GT(live, 0u) << names[i] << " shows particles";
  }
}

}  // namespace
