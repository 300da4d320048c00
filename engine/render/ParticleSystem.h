#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/math/Types.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class RenderScene;

// A value drawn uniformly from [min, max]; a single number is a constant.
struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;
  FloatRange() = default;
  FloatRange(float v) : min(v), max(v) {}  // implicit, so a constant reads as a plain number
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
  float pick(Rng& rng) const { return min == max ? min : rng.range(min, max); }
};

// A colour blended between two colours by one random factor.
struct ColorRange {
  Color min = Color::white;
  Color max = Color::white;
  ColorRange() = default;
  ColorRange(const Color& c) : min(c), max(c) {}  // implicit, as FloatRange
  ColorRange(const Color& a, const Color& b) : min(a), max(b) {}
  Color pick(Rng& rng) const { return min == max ? min : Color::lerp(min, max, rng.value()); }
};

// `count` particles at `time` seconds into each cycle, repeated `cycles` times `interval` apart
// (cycles 0: repeated to the end of the cycle).
struct ParticleBurst {
  float time = 0.0f;
  int count = 10;
  int cycles = 1;
  float interval = 0.01f;
};

// Where particles start and which way they fly, in the system's local axes:
//   Sphere  inside the sphere (or on it with fromEdge), flying outward from the centre
//   Cone    from a disc of `radius` in the xy plane, flying along +z within `angle` degrees of it
//   Circle  inside the circle (or on its rim) in the xz plane, flying outward in that plane
enum class ParticleShape { Sphere, Cone, Circle };
struct ParticleShapeSettings {
  ParticleShape type = ParticleShape::Cone;
  float radius = 1.0f;
  float angle = 25.0f;
  bool fromEdge = false;
};

// Local: particles live in the object's space and move with it. World: they are left behind.
enum class ParticleSpace { Local, World };
// Game: advances on game time (frozen at time scale 0). Real: on real time.
enum class ParticleTimeMode { Game, Real };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
  Vec3 position{0.0f};  // in the simulation space
  Vec3 velocity{0.0f};
  Color startColor = Color::white;
  Color color = Color::white;  // start colour times colour over life
  float startSize = 1.0f;
  float size = 1.0f;  // start size times size over life
  float age = 0.0f;
  float lifetime = 1.0f;
};

// A CPU particle emitter, simulated once per frame by RenderScene::prepareFrame (after the late
// updates) on game or real time, so its particles can be counted and drawn as billboards.
//
// Play states:
//   playing   play() was called: it emits during the cycle (after the start delay), repeats cycles when
//             looping, and, when not looping, stays playing until the last particle of the one cycle
//             has died; then it is stopped.
//   stopping  stop() with StopEmitting: no more particles, the live ones finish; isPlaying is false,
//             isStopped turns true when the last one dies.
//   paused    nothing moves; play() resumes.
//   stopped   no particles, no emission.
// Random draws come from the system's own generator, seeded from the engine's global one when it is
// created (a seeded run replays exactly) or set with setRandomSeed (every play restarts that sequence).
class ParticleSystem : public Component {
 public:
  struct Settings {
    float duration = 5.0f;  // seconds per cycle
    bool looping = true;
    float startDelay = 0.0f;
    bool playOnAwake = true;  // play whenever the component becomes active and enabled
    FloatRange startLifetime{5.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{1.0f};
    ColorRange startColor;
    float gravityModifier = 0.0f;  // times 9.81 units/s^2 downwards in world space
    ParticleSpace simulationSpace = ParticleSpace::Local;
    ParticleTimeMode timeMode = ParticleTimeMode::Game;
    int maxParticles = 1000;
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
    ParticleShapeSettings shape;
    // Colour and size over the particle's life, interpolated linearly from birth to death and
    // multiplied with its start values.
    bool colorOverLifetime = false;
    Color colorAtBirth = Color::white;
    Color colorAtDeath = Color::white;
    bool sizeOverLifetime = false;
    float sizeAtBirth = 1.0f;
    float sizeAtDeath = 1.0f;
  };

  ParticleSystem();
  ~ParticleSystem() override;

  Settings settings;
  // Drawn with this material (by default an unlit, transparent white).
  std::shared_ptr<Material> material;

  // Starts a cycle from time 0 (resumes when paused; does nothing while already playing).
  void play();
  void stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  // Removes every live particle; the play state is kept.
  void clear();
  void pause();
  // Emits count particles now, whatever the play state.
  void emit(int count);
  // Advances the system by dt seconds; the frame's preparation calls it with the clock of timeMode.
  void simulate(float dt);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return playing_ && !paused_ && !emissionDone_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
  // Live particles, or more to come.
  bool isAlive() const { return (playing_ && !emissionDone_) || !particles_.empty(); }
  // Seconds into the current cycle (0 during the start delay).
  float time() const { return static_cast<float>(time_); }

  std::size_t particleCount() const { return particles_.size(); }
  const std::vector<Particle>& particles() const {
    catchUpMotion();
    refreshLook();
    return particles_;
  }

  std::uint32_t randomSeed() const { return seed_; }
  void setRandomSeed(std::uint32_t seed);

  // Simulation space -> world: the object's matrix in Local space, identity in World space.
  Mat4 simulationToWorld() const;
  // Factor from a particle's size to world units: the object's largest scale in Local space (World
  // particles took it at birth), so effects grow with what they sit on.
  float sizeScale() const;
  // World box around the live particles; a point at the object's position when there are none.
  Bounds bounds() const;
  // Result of the latest culling step.
  bool isVisible() const { return visible_; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class RenderScene;
  void checkSettings();
  void emitWindow(double from, double to);
  void emitOne();
  void resetCycle();
  void refreshLook() const;
  void catchUpMotion() const;

  RenderScene* scene_ = nullptr;
  std::size_t slot_ = 0;
  bool visible_ = false;
  // Colour and size over life are worked out when someone reads the particles (a drawn frame), not
  // on every step: a run without a view never needs them.
  mutable std::vector<Particle> particles_;
  mutable bool lookStale_ = false;
  // The flight (velocity and position) of the live particles is only read when they are drawn or
  // measured, while their ages and count decide the play state every step. So a step ages the
  // particles at once and logs its gravity and time; the flight is replayed from the log, step by
  // step with the same arithmetic, when positions are read (or the log grows long).
  struct MotionStep {
    Vec3 gravity{0.0f};  // in the simulation space
    float dt = 0.0f;
  };
  mutable std::vector<MotionStep> motionLog_;
  // Per particle: the first logged step not yet applied to it (particles born later start later).
  mutable std::vector<std::uint32_t> motionFrom_;
  bool playing_ = false;
  bool paused_ = false;
  bool emissionDone_ = true;
  double sincePlay_ = 0.0;  // seconds since play(), for the start delay
  double time_ = 0.0;
  std::vector<int> burstsFired_;
  Rng rng_;
  std::uint32_t seed_ = 0;
  bool autoSeed_ = true;
};

}  // namespace engine
