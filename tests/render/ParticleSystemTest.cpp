/*
 * Checks the particle system by stepping a real engine and comparing particle counts, states and
 * data with values worked out by hand. A system is built through make(), which returns with
 * play-on-awake already done; then frames are run and the results read. Time moves only when a
 * test steps the engine, and systems made earlier in a test go on simulating beside later ones. A
 * burst particle has age 0 in the frame that emits it, so after n frames it is n - 1 frames old,
 * and the expected ages rest on that.
 */
#include "engine/render/ParticleSystem.h"

#include <functional>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/render/RenderScene.h"
#include "tests/render/RenderTestUtil.h"

using namespace engine;
using rendertest::expectNear;

namespace {

// Adds a builder and a clock in seconds to the shared engine fixture. Each test gets its own
// engine e, so no particle system carries over into the next test.
class ParticleSystemTest : public rendertest::EngineTest {
 protected:
  // Settings are filled inside a build scope, so play-on-awake sees them.
  ParticleSystem* make(const std::function<void(ParticleSystem::Settings&)>& configure,
                       const Vec3& pos = {}) {
    // Closes on return, after configure has run. Awake therefore happens before the caller gets
    // ps, and a test may check its effects without stepping a frame.
    Engine::BuildScope scope(e);
    GameObject* g = GameObject::create("fx");
    g->transform()->setPosition(pos);
    ParticleSystem* ps = g->addComponent<ParticleSystem>();
    // Baseline that keeps counts predictable: no steady emission, and a lifetime longer than the
    // runs here, so nothing appears or dies unless configure asks for it. It must come before
    // configure, which may override both values.
    ps->settings.rateOverTime = 0.0f;
    ps->settings.startLifetime = 100.0f;
    configure(ps->settings);
    return ps;
  }
  // Seconds of 0.02 s frames.
  void run(float seconds) { steps(static_cast<int>(seconds / 0.02f + 0.5f)); }
};

// Emission has to carry fractions of a particle from frame to frame. At 10 a second a 0.02 s frame
// is worth 0.2 particles, so one is due every fifth frame; rounding each frame on its own would
// give none.
TEST_F(ParticleSystemTest, RateOverTimeEmitsEvenlyWithoutDrift) {
  ParticleSystem* ps = make([](auto& s) { s.rateOverTime = 10.0f; });
  run(1.0f);
  EXPECT_EQ(ps->particleCount(), 10u);
  run(2.0f);
  EXPECT_EQ(ps->particleCount(), 30u);
  // At 60 frames a second the count is the same.
  ParticleSystem* fine = make([](auto& s) { s.rateOverTime = 7.0f; });
  // 120 frames make 2 s, and 7 a second gives 14, although one frame is worth only about 0.117
  // particles.
  for (int i = 0; i < 120; ++i) e.step(1.0f / 60.0f);
  EXPECT_EQ(fine->particleCount(), 14u);
}

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesOncePerCycle) {
  ParticleSystem* once = make([](auto& s) {
    s.duration = 1.0f;
    s.looping = false;
    s.bursts = {{0.0f, 5}, {0.5f, 3}};
  });
  // The checks keep clear of the burst times: 0.02 and 0.42 s lie before the burst at 0.5, 0.62 s
  // after it, and 2.12 s is well past the single cycle.
  e.step(0.02f);
  EXPECT_EQ(once->particleCount(), 5u);
  run(0.4f);
  EXPECT_EQ(once->particleCount(), 5u);
  run(0.2f);
  EXPECT_EQ(once->particleCount(), 8u);
  run(1.5f);
  EXPECT_EQ(once->particleCount(), 8u);
  EXPECT_TRUE(once->isPlaying());  // the cycle is over, its particles still live
  EXPECT_FALSE(once->isEmitting());

  // The second burst gives time, count, repeats and interval, so a cycle emits 4 + 3 * 2 = 10. At
  // 0.3 s 4 + 2 are out, at 0.5 s all 10. At 2.5 s the third cycle has just fired its last repeat,
  // due at 2.45, which makes 30.
  ParticleSystem* looping = make([](auto& s) {
    s.duration = 1.0f;
    s.bursts = {{0.0f, 4}, {0.25f, 2, 3, 0.1f}};  // 2 at 0.25, 0.35 and 0.45
  });
  run(0.3f);
  EXPECT_EQ(looping->particleCount(), 6u);
  run(0.2f);
  EXPECT_EQ(looping->particleCount(), 10u);
  run(2.0f);  // two more cycles
  EXPECT_EQ(looping->particleCount(), 30u);
}

// A system that doesn't loop stops by itself once its last particle is gone, without a call to
// stop().
TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticleSystem* ps = make([](auto& s) {
    s.duration = 0.5f;
    s.looping = false;
    s.startLifetime = 1.0f;
    s.bursts = {{0.0f, 6}};
  });
  // 45 frames: the particles are born in the first and aged by the other 44, and 44 * 0.02 = 0.88.
  run(0.9f);
  EXPECT_EQ(ps->particleCount(), 6u);
  for (const Particle& p : ps->particles()) EXPECT_NEAR(p.age, 0.88f, 1e-4f);
  // 55 frames in all would bring the age to 1.08, past the lifetime of 1.
  run(0.2f);
  EXPECT_EQ(ps->particleCount(), 0u);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
  EXPECT_FALSE(ps->isAlive());

  // Random lifetimes spread the deaths over their range.
  ParticleSystem* spread = make([](auto& s) {
    s.looping = false;
    s.startLifetime = {0.5f, 1.5f};
    s.bursts = {{0.0f, 200}};
  });
  // With lifetimes spread evenly from 0.5 to 1.5, about 100 of the 200 are left after 1 s. The
  // wide limits keep the check from hanging on one random sequence. At 1.6 s even the longest
  // lifetime is over.
  run(1.0f);
  EXPECT_GT(spread->particleCount(), 50u);
  EXPECT_LT(spread->particleCount(), 150u);
  run(0.6f);
  EXPECT_EQ(spread->particleCount(), 0u);
}

// A plain stop() leads to a state in between: neither playing nor emitting, but not stopped either
// while particles live. The last death completes the stop, whereas clearing completes it at once.
TEST_F(ParticleSystemTest, StopLetsParticlesFinishWhileClearRemovesThem) {
  auto config = [](auto& s) {
    s.rateOverTime = 20.0f;
    s.startLifetime = 1.0f;
  };
  ParticleSystem* ps = make(config);
  run(0.5f);
  ASSERT_EQ(ps->particleCount(), 10u);
  ps->stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_FALSE(ps->isStopped());
  EXPECT_TRUE(ps->isAlive());
  // The oldest particle is about 0.75 s old after this run. After the next one even the youngest,
  // born at about 0.5 s, is past its lifetime of 1 s.
  run(0.3f);
  EXPECT_EQ(ps->particleCount(), 10u);  // no new ones, none old enough to die
  run(0.8f);
  EXPECT_EQ(ps->particleCount(), 0u);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_FALSE(ps->isAlive());

  ParticleSystem* cleared = make(config);
  run(0.5f);
  cleared->stop(ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(cleared->particleCount(), 0u);
  EXPECT_TRUE(cleared->isStopped());
  run(0.5f);
  EXPECT_EQ(cleared->particleCount(), 0u);

  // clear() keeps the system playing: emission goes on from an empty set.
  ParticleSystem* playing = make(config);
  run(0.5f);
  playing->clear();
  EXPECT_EQ(playing->particleCount(), 0u);
  EXPECT_TRUE(playing->isPlaying());
  run(0.5f);
  EXPECT_EQ(playing->particleCount(), 10u);

  // play() after a stop starts a fresh cycle.
  ps->play();
  EXPECT_TRUE(ps->isPlaying());
  // ps had emptied long before, so the 10 counted here all come from the new cycle.
  run(0.5f);
  EXPECT_EQ(ps->particleCount(), 10u);
}

TEST_F(ParticleSystemTest, StartDelayPauseAndParticleLimit) {
  ParticleSystem* delayed = make([](auto& s) {
    s.startDelay = 0.5f;
    s.bursts = {{0.0f, 3}};
  });
  // The delay shifts the whole cycle, so the burst at time 0 comes at 0.5 s: none at 0.4 s, three
  // at 0.6 s. A system waiting out its delay already counts as playing.
  run(0.4f);
  EXPECT_EQ(delayed->particleCount(), 0u);
  EXPECT_TRUE(delayed->isPlaying());
  run(0.2f);
  EXPECT_EQ(delayed->particleCount(), 3u);

  delayed->pause();
  EXPECT_TRUE(delayed->isPaused());
  EXPECT_FALSE(delayed->isPlaying());
  float age = delayed->particles()[0].age;
  run(1.0f);
  EXPECT_FLOAT_EQ(delayed->particles()[0].age, age);
  // After a pause play() resumes, unlike play() after a stop: the particle keeps its age and grows
  // older from there.
  delayed->play();
  e.step(0.02f);
  EXPECT_GT(delayed->particles()[0].age, age);

  // 1000 a second for 0.2 s asks for 200 particles; maxParticles holds the count at 50.
  ParticleSystem* capped = make([](auto& s) {
    s.rateOverTime = 1000.0f;
    s.maxParticles = 50;
  });
  run(0.2f);
  EXPECT_EQ(capped->particleCount(), 50u);
}

TEST_F(ParticleSystemTest, GameTimeStopsAtTimeScaleZeroRealTimeGoesOn) {
  ParticleSystem* game = make([](auto& s) { s.rateOverTime = 10.0f; });
  ParticleSystem* real = make([](auto& s) {
    s.rateOverTime = 10.0f;
    s.timeMode = ParticleTimeMode::Real;
  });
  run(0.5f);
  ASSERT_EQ(game->particleCount(), 5u);
  ASSERT_EQ(real->particleCount(), 5u);
  // From here a frame is still 0.02 s of real time but 0 of game time. The real system goes on
  // from 0.5 to 1.5 s and reaches 15 particles, the game one stays at 5.
  Time::setTimeScale(0.0f);
  run(1.0f);
  EXPECT_EQ(game->particleCount(), 5u);
  EXPECT_NEAR(game->particles()[0].age, 0.4f, 1e-4f);  // born at 0.1 s
  EXPECT_EQ(real->particleCount(), 15u);
  // The scale is set through a static call, not on e, so it is put back before the test ends.
  Time::setTimeScale(1.0f);
}

TEST_F(ParticleSystemTest, PlayOnAwakeAndActivation) {
  ParticleSystem* idle = make([](auto& s) {
    s.playOnAwake = false;
    s.rateOverTime = 10.0f;
  });
  run(0.5f);
  EXPECT_TRUE(idle->isStopped());
  EXPECT_EQ(idle->particleCount(), 0u);

  // The burst at time 0 serves as a marker: 4 particles again after reactivation mean that the
  // cycle began anew rather than went on from where it was.
  ParticleSystem* ps = make([](auto& s) { s.bursts = {{0.0f, 4}}; });
  e.step(0.02f);
  ASSERT_EQ(ps->particleCount(), 4u);
  // Deactivating clears it; while inactive it is not simulated; reactivating plays it again.
  ps->gameObject()->setActive(false);
  EXPECT_EQ(ps->particleCount(), 0u);
  EXPECT_TRUE(ps->isStopped());
  run(0.2f);
  EXPECT_EQ(ps->particleCount(), 0u);
  ps->gameObject()->setActive(true);
  e.step(0.02f);
  EXPECT_EQ(ps->particleCount(), 4u);
}

TEST_F(ParticleSystemTest, SameSeedSameParticlesAndReplays) {
  auto config = [](auto& s) {
    s.rateOverTime = 30.0f;
    s.startSpeed = {1.0f, 4.0f};
    s.startSize = {0.2f, 0.6f};
    s.shape.type = ParticleShape::Sphere;
  };
  ParticleSystem* a = make(config);
  ParticleSystem* b = make(config);
  ParticleSystem* c = make(config);
  // The systems are already playing, but no frame has run yet, so the seeds are in place before
  // the first particle is made.
  a->setRandomSeed(7);
  b->setRandomSeed(7);
  c->setRandomSeed(8);
  run(0.5f);
  ASSERT_EQ(a->particleCount(), b->particleCount());
  // One difference is enough. Reading c by a's index relies on equal counts, which the equal rates
  // and the long lifetime give whatever the seed.
  bool differs = false;
  for (std::size_t i = 0; i < a->particleCount(); ++i) {
    EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
    EXPECT_EQ(a->particles()[i].size, b->particles()[i].size);
    differs = differs || a->particles()[i].position != c->particles()[i].position;
  }
  EXPECT_TRUE(differs);

  // With a fixed seed every play starts the same sequence again.
  std::vector<Particle> first = a->particles();
  // first holds a copy made before this call, because clearing empties the system's own list.
  a->stop(ParticleStopBehavior::StopEmittingAndClear);
  a->play();
  run(0.5f);
  ASSERT_EQ(a->particleCount(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(a->particles()[i].position, first[i].position);
}

// Positions are worked out when they are read; reading them every frame or only now and then must
// give the same particles, bit for bit (a turning emitter with gravity, uneven frames, particles
// dying and being born, long stretches without a reader).
TEST_F(ParticleSystemTest, ReadingPositionsLateGivesTheSameFlight) {
  auto config = [](auto& s) {
    s.rateOverTime = 40.0f;
    s.startLifetime = {0.2f, 1.5f};
    s.startSpeed = {1.0f, 3.0f};
    s.gravityModifier = 0.7f;
    s.shape.type = ParticleShape::Sphere;
  };
  // As in a run without a view: no culling step reads the bounds every frame.
  e.system<RenderScene>().setCullEachFrame(false);
  // eager is read every frame, lazy only at frames 90 and 91 and after the loop. Equal seeds and
  // equal rotations leave the moment of reading as the difference under test.
  ParticleSystem* eager = make(config);
  ParticleSystem* lazy = make(config);
  eager->setRandomSeed(3);
  lazy->setRandomSeed(3);
  for (int frame = 0; frame < 700; ++frame) {
    // The rotation changes every frame, so a late reading has to reproduce what each past pose did
    // to the flight, not apply the present pose to all of it.
    const float yaw = static_cast<float>(frame) * 1.7f;
    eager->transform()->setEulerAngles({10.0f, yaw, 0.0f});
    lazy->transform()->setEulerAngles({10.0f, yaw, 0.0f});
    // With uneven steps, a late reading that took the elapsed time in one piece could round
    // differently and fail the exact comparisons below.
    e.step(frame % 3 == 0 ? 0.013f : 0.021f);
    (void)eager->particles();
    // A short catch-up right after a long one. The 608 frames that follow last about 11 s, many
    // times the longest lifetime, so whole generations are born and die unread.
    if (frame == 90 || frame == 91) (void)lazy->bounds();
    ASSERT_EQ(eager->particleCount(), lazy->particleCount()) << "frame " << frame;
  }
  // Keeps the loop below from passing on an empty set. 40 a second living 0.85 s on average gives
  // about 34.
  ASSERT_GT(lazy->particleCount(), 10u);
  for (std::size_t i = 0; i < lazy->particleCount(); ++i) {
    EXPECT_EQ(eager->particles()[i].position, lazy->particles()[i].position) << i;
    EXPECT_EQ(eager->particles()[i].velocity, lazy->particles()[i].velocity) << i;
  }
  EXPECT_EQ(eager->bounds().center, lazy->bounds().center);
}

TEST_F(ParticleSystemTest, GravityPullsDownAlongTheWorldAxis) {
  ParticleSystem* ps = make([](auto& s) {
    s.startSpeed = 0.0f;
    s.shape.radius = 0.0f;
    s.gravityModifier = 1.0f;
    s.bursts = {{0.0f, 1}};
  });
  ps->transform()->setEulerAngles({0, 0, 90});  // a rolled emitter still falls down the world
  run(1.0f);
  ASSERT_EQ(ps->particleCount(), 1u);
  // Positions are in simulation space, so they are brought to the world first. Gravity along the
  // emitter's own axis would show up as movement in x. Free fall at 9.81 over 0.98 s is about 4.7,
  // and the limits leave room for stepping by frames.
  Vec3 world = Vec3(ps->simulationToWorld() * Vec4(ps->particles()[0].position, 1.0f));
  EXPECT_NEAR(world.x, 0.0f, 1e-3f);
  EXPECT_LT(world.y, -4.5f);
  EXPECT_GT(world.y, -5.2f);
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimParticles) {
  // With play-on-awake off the particles come from emit() alone, and no frame is stepped, so
  // positions and velocities are those of birth. The same holds for the sphere and the circle.
  ParticleSystem* cone = make([](auto& s) {
    s.playOnAwake = false;
    s.shape = {ParticleShape::Cone, 0.5f, 25.0f, false};
  });
  cone->emit(300);
  for (const Particle& p : cone->particles()) {
    EXPECT_LE(MathUtil::angle(p.velocity, Vec3(0, 0, 1)), 25.0f + 1e-3f);
    EXPECT_NEAR(p.position.z, 0.0f, 1e-6f);
    EXPECT_LE(glm::length(p.position), 0.5f + 1e-5f);
  }
  ParticleSystem* sphere = make([](auto& s) {
    s.playOnAwake = false;
    s.shape = {ParticleShape::Sphere, 2.0f, 0.0f, true};
  });
  sphere->emit(100);
  // Here the last shape value is true and the starts lie on the surface, at the full radius,
  // flying straight outward.
  for (const Particle& p : sphere->particles()) {
    EXPECT_NEAR(glm::length(p.position), 2.0f, 1e-4f);
    EXPECT_NEAR(MathUtil::angle(p.velocity, p.position), 0.0f, 0.05f);
  }
  ParticleSystem* circle = make([](auto& s) {
    s.playOnAwake = false;
    s.shape = {ParticleShape::Circle, 3.0f, 0.0f, false};
  });
  circle->emit(100);
  // The upper limit alone would pass with every particle at the centre, so the widest one must
  // also get beyond 2 of the 3.
  float widest = 0.0f;
  for (const Particle& p : circle->particles()) {
    EXPECT_EQ(p.position.y, 0.0f);
    EXPECT_EQ(p.velocity.y, 0.0f);
    widest = std::max(widest, glm::length(p.position));
  }
  EXPECT_LE(widest, 3.0f + 1e-5f);
  EXPECT_GT(widest, 2.0f);
}

TEST_F(ParticleSystemTest, ColourAndSizeOverLifetime) {
  ParticleSystem* ps = make([](auto& s) {
    s.startLifetime = 1.0f;
    s.startSize = 2.0f;
    s.startColor = Color{1.0f, 0.5f, 0.0f, 1.0f};
    s.colorOverLifetime = true;
    s.colorAtDeath = Color{1.0f, 1.0f, 1.0f, 0.0f};
    s.sizeOverLifetime = true;
    s.sizeAtDeath = 0.0f;
    s.bursts = {{0.0f, 1}};
  });
  e.step(0.02f);
  EXPECT_FLOAT_EQ(ps->particles()[0].size, 2.0f);
  // 26 frames in all, 25 of them since birth: 25 * 0.02 = 0.5, half the lifetime. The size has
  // gone half way from 2 to 0.
  run(0.5f);  // age 0.5
  const Particle& p = ps->particles()[0];
  EXPECT_NEAR(p.size, 1.0f, 1e-3f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
  // The colour at death is a factor on the start colour: green stays 0.5 * 1 = 0.5, where a blend
  // towards white would read 0.75.
  EXPECT_NEAR(p.color.g, 0.5f, 1e-6f);
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheObjectWorldOnesStay) {
  auto config = [](ParticleSystem::Settings& s) {
    s.startSpeed = 0.0f;
    s.shape.radius = 0.0f;
    s.bursts = {{0.0f, 1}};
  };
  ParticleSystem* local = make(config, {1, 0, 0});
  ParticleSystem* world = make(
      [&](auto& s) {
        config(s);
        s.simulationSpace = ParticleSpace::World;
      },
      {1, 0, 0});
  // Both particles are born at x = 1. The bounds are read after the move without another step, so
  // they have to take up the new transform by themselves.
  e.step(0.02f);
  local->transform()->setPosition({5, 0, 0});
  world->transform()->setPosition({5, 0, 0});
  expectNear(local->bounds().center, {5, 0, 0}, 1e-5f);
  expectNear(world->bounds().center, {1, 0, 0}, 1e-5f);
  // A local system's sizes scale with its object.
  local->transform()->setLocalScale({2, 2, 2});
  // A single particle's bounds get their width from its size alone, so the object's scale shows
  // directly.
  EXPECT_NEAR(local->bounds().size().x, 2.0f, 1e-5f);
}

TEST_F(ParticleSystemTest, BadSettingsAreLoggedAndFixedOnPlay) {
  ParticleSystem* ps = make([](auto& s) {
    s.duration = 0.0f;
    s.rateOverTime = -3.0f;
    s.bursts = {{0.0f, -2}};
  });
  // make() has already played the system, so the warnings are logged and the duration raised to
  // 0.05 before any frame runs.
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "duration must be above 0"));
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "negative emission rate"));
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "negative burst count"));
  EXPECT_FLOAT_EQ(ps->settings.duration, 0.05f);
  // 0.2 s spans four cycles of 0.05 s, so a bad burst or rate that still emitted would show.
  // Looping, left on by default, keeps the system playing.
  run(0.2f);
  EXPECT_EQ(ps->particleCount(), 0u);
  EXPECT_TRUE(ps->isPlaying());
}

}  // namespace
