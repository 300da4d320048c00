/*
 * Simulates particles lazily. simulate ages them, removes the dead, logs the step's gravity and
 * then emits through emitWindow, emit and emitOne. Flight waits in motionLog_ until catchUpMotion
 * replays it, for a reader such as bounds or when the log is full; colour and size wait for
 * refreshLook. particles_ and motionFrom_ are parallel arrays, the second holding the first logged
 * step each particle has yet to fly, so they must be changed together.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/render/RenderScene.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
// Slack for comparing accumulated frame times with authored instants (0.02f summed 25 times is not
// exactly 0.5); far below any frame step.
constexpr double kTimeSlack = 1e-5;
// Logged motion steps before the flight is brought up to date anyway (bounds the log's memory).
constexpr std::size_t kMotionLogLimit = 256;

Color multiply(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

float largestAxis(const Vec3& s) {
  return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

}  // namespace

ParticleSystem::ParticleSystem()
    : material(Material::create("Particle", Color::white, false)), seed_(Random::global().nextU32()) {
  material->transparent = true;
  rng_.seed(seed_);
  if (Engine::exists()) {
    scene_ = &Engine::current().system<RenderScene>();
    scene_->add(this);
  }
}

ParticleSystem::~ParticleSystem() {
  if (scene_) scene_->remove(this);
}

void ParticleSystem::onEnable() {
  if (settings.playOnAwake) play();
}

void ParticleSystem::onDisable() {
  stop(ParticleStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::setRandomSeed(std::uint32_t seed) {
  seed_ = seed;
  autoSeed_ = false;
  rng_.seed(seed);
}

void ParticleSystem::checkSettings() {
  Settings& s = settings;
  // Returns the condition it was given, so each check logs and repairs in one statement. The
  // negated comparisons below also catch NaN.
  auto fix = [this](bool bad, const char* what) {
    if (bad)
      Log::warning("ParticleSystem on \"" + (gameObject() ? name() : std::string("?")) + "\": " + what);
    return bad;
  };
  if (fix(!(s.duration > 0.0f), "duration must be above 0; using 0.05 s")) s.duration = 0.05f;
  if (fix(!(s.rateOverTime >= 0.0f), "negative emission rate; using 0")) s.rateOverTime = 0.0f;
  if (fix(s.maxParticles < 0, "negative particle limit; using 0")) s.maxParticles = 0;
  if (fix(!(s.startDelay >= 0.0f), "negative start delay; using 0")) s.startDelay = 0.0f;
  if (fix(!(s.startLifetime.min > 0.0f && s.startLifetime.max > 0.0f),
          "lifetime must be above 0; using 0.01 s")) {
    // Each end is raised on its own: a range of 0 to 2 becomes 0.01 to 2.
    s.startLifetime.min = std::max(s.startLifetime.min, 0.01f);
    s.startLifetime.max = std::max(s.startLifetime.max, 0.01f);
  }
  for (ParticleBurst& b : s.bursts) {
    if (fix(b.count < 0, "negative burst count; using 0")) b.count = 0;
    // Zero cycles is left alone: emitWindow repeats such a burst until the cycle ends, so it needs
    // a valid interval too.
    if (fix(b.cycles < 0, "negative burst cycles; using 1")) b.cycles = 1;
    if (fix(b.cycles != 1 && !(b.interval > 0.0f), "burst interval must be above 0; using 0.01 s"))
      b.interval = 0.01f;
  }
}

void ParticleSystem::resetCycle() {
  burstsFired_.assign(settings.bursts.size(), 0);
}

void ParticleSystem::play() {
  // Resuming a playing system keeps its clocks and burst counts. If only leftover particles were
  // paused, play goes on to a fresh start.
  if (paused_) {
    paused_ = false;
    if (playing_) return;
  }
  if (playing_) return;
  checkSettings();
  playing_ = true;
  emissionDone_ = false;
  // sincePlay_ runs on through the whole play and measures the start delay, while time_ returns to
  // 0 with each cycle.
  sincePlay_ = 0.0;
  time_ = 0.0;
  resetCycle();
  // With a chosen seed every fresh start repeats the same random sequence. While autoSeed_ is set
  // the generator simply runs on.
  if (!autoSeed_) rng_.seed(seed_);
}

void ParticleSystem::stop(ParticleStopBehavior behavior) {
  // Without clearing, particles already alive keep flying and ageing, since simulate continues
  // until none are left.
  playing_ = false;
  paused_ = false;
  emissionDone_ = true;
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) clear();
}

void ParticleSystem::clear() {
  particles_.clear();
  motionFrom_.clear();
  motionLog_.clear();
}

void ParticleSystem::pause() {
  if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::emit(int count) {
  // The limit is tested before each particle, so a request is cut short when the system fills up.
  // A negative count emits nothing.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings.maxParticles; ++i) emitOne();
}

void ParticleSystem::emitOne() {
  const ParticleShapeSettings& sh = settings.shape;
  float radius = std::max(sh.radius, 0.0f);
  Vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
  switch (sh.type) {
    case ParticleShape::Sphere: {
      if (sh.fromEdge) {
        dir = rng_.onUnitSphere();
        pos = dir * radius;
      } else {
        pos = rng_.insideUnitSphere() * radius;
        float len = glm::length(pos);
        // A point at the very centre has no outward direction, so a random one is drawn instead of
        // dividing by zero.
        dir = len > 1e-5f ? pos / len : rng_.onUnitSphere();
      }
      break;
    }
    case ParticleShape::Cone: {
      Vec2 u = rng_.insideUnitCircle();
      if (sh.fromEdge) u = glm::length(u) > 1e-5f ? glm::normalize(u) : Vec2(1.0f, 0.0f);
      float a = std::clamp(sh.angle, 0.0f, 90.0f) * MathUtil::deg2Rad;
      pos = Vec3(u * radius, 0.0f);
      // The same disc point sets both place and tilt. At 30 degrees, a rim point u = (1, 0) gives
      // (0.5, 0, 0.87), the full angle, while the centre flies straight along z.
      dir = glm::normalize(Vec3(u * std::sin(a), std::cos(a)));
      break;
    }
    case ParticleShape::Circle: {
      float theta = rng_.range(0.0f, 2.0f * MathUtil::pi);
      // The square root spreads points evenly over the area: half the radius encloses a quarter of
      // the disc, and a value of 0.25 gives exactly half the radius.
      float r = sh.fromEdge ? radius : radius * std::sqrt(rng_.value());
      dir = Vec3(std::cos(theta), 0.0f, std::sin(theta));
      pos = dir * r;
      break;
    }
  }
  Particle p;
  float speed = settings.startSpeed.pick(rng_);
  p.lifetime = std::max(settings.startLifetime.pick(rng_), 1e-4f);
  p.startSize = p.size = settings.startSize.pick(rng_);
  p.startColor = p.color = settings.startColor.pick(rng_);
  // World-space particles take the object's transform once, at birth, and do not follow it
  // afterwards. Local ones stay untransformed here and get it from simulationToWorld and sizeScale
  // when read.
  if (settings.simulationSpace == ParticleSpace::World && gameObject()) {
    const Transform* t = transform();
    pos = t->transformPoint(pos);
    dir = t->rotation() * dir;
    p.startSize = p.size = p.startSize * largestAxis(t->lossyScale());
  }
  p.position = pos;
  p.velocity = dir * speed;
  if (settings.colorOverLifetime) p.color = multiply(p.startColor, settings.colorAtBirth);
  if (settings.sizeOverLifetime) p.size = p.startSize * settings.sizeAtBirth;
  particles_.push_back(p);
  // Born after this step's motion: it flies from the next logged step on.
  motionFrom_.push_back(static_cast<std::uint32_t>(motionLog_.size()));
}

void ParticleSystem::emitWindow(double from, double to) {
  const double duration = settings.duration;
  if (settings.rateOverTime > 0.0f) {
    // At rate 10 the window from 0.25 to 0.45 gives floor(4.5) - floor(2.5) = 2 particles. The
    // small slack keeps a product just under a whole number from slipping into the next window.
    double rate = settings.rateOverTime;
    // Counting from the cycle start, not accumulating per frame, so no fraction is lost or gained.
    int n = static_cast<int>(std::floor(rate * to + 1e-4) - std::floor(rate * from + 1e-4));
    emit(n);
  }
  for (std::size_t i = 0; i < settings.bursts.size() && i < burstsFired_.size(); ++i) {
    const ParticleBurst& b = settings.bursts[i];
    // One window may hold several firings: with time 0, interval 0.5 and a window ending at 1.2,
    // those at 0, 0.5 and 1.0 all fire if cycles and duration allow. burstsFired_ prevents a
    // repeat in the next window.
    for (;;) {
      if (b.cycles > 0 && burstsFired_[i] >= b.cycles) break;
      double at =
          std::max(0.0, static_cast<double>(b.time)) + burstsFired_[i] * static_cast<double>(b.interval);
      if (at > to + kTimeSlack || at >= duration) break;
      emit(b.count);
      ++burstsFired_[i];
      // Settings can change after play has checked them. Without a positive interval the next
      // instant would never advance, and an endless burst would loop forever.
      if (b.cycles != 1 && !(b.interval > 0.0f)) break;
    }
  }
}

void ParticleSystem::simulate(float dt) {
  if (paused_ || !(dt > 0.0f)) return;
  if (!playing_ && particles_.empty()) return;

  // Live particles age now; the dead leave. Their flight is logged (see motionLog_), and colour and
  // size over life wait for a reader too.
  std::size_t live = 0;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    // Survivors slide down over the dead in their old order, and their log positions move with
    // them. If particle 1 of 4 dies, 2 and 3 become 1 and 2.
    if (live != i) {
      particles_[live] = p;
      motionFrom_[live] = motionFrom_[i];
    }
    ++live;
  }
  particles_.resize(live);
  motionFrom_.resize(live);
  if (particles_.empty()) {
    motionLog_.clear();
  } else {
    // Without gravity the pull is zero in any space, so the rotation need not be read.
    Vec3 g(0.0f);
    if (settings.gravityModifier != 0.0f) {
      // In local space the world's downward pull is turned into the object's axes. The rotation is
      // read now because it may have changed by the time the step is replayed.
      g = Vec3(0.0f, -kGravity * settings.gravityModifier, 0.0f);
      if (settings.simulationSpace == ParticleSpace::Local && gameObject())
        g = glm::inverse(transform()->rotation()) * g;
    }
    motionLog_.push_back({g, dt});
    if (motionLog_.size() >= kMotionLogLimit) catchUpMotion();
  }
  // Set before emission because newborns already carry their birth colour and size from emitOne.
  lookStale_ = !particles_.empty();

  // Emission over this step, after the start delay, cycle by cycle.
  if (playing_ && !emissionDone_) {
    double remaining = dt;
    double delay = std::max(0.0f, settings.startDelay);
    if (sincePlay_ < delay) {
      // The delay may end inside a step: with 0.05 s left and a step of 0.1 s, the remaining 0.05
      // s still emits.
      double wait = std::min(delay - sincePlay_, remaining);
      sincePlay_ += wait;
      remaining -= wait;
    }
    sincePlay_ += remaining;
    const double duration = std::max(settings.duration, 0.05f);
    // A step across a cycle's end is split: with duration 1, time 0.9 and 0.3 s left, the windows
    // are 0.9 to 1.0 and 0 to 0.2. The guard bounds the cycles handled in one call.
    for (int guard = 0; remaining > 1e-9 && guard < 10000; ++guard) {
      double end = std::min(time_ + remaining, duration);
      emitWindow(time_, end);
      remaining -= end - time_;
      time_ = end;
      if (time_ < duration) break;
      if (!settings.looping) {
        emissionDone_ = true;
        break;
      }
      time_ = 0.0;
      resetCycle();
    }
  }
  // Playing lasts until the final particle has died, not just until emission ends.
  if (playing_ && emissionDone_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::catchUpMotion() const {
  if (motionLog_.empty()) return;
  const std::size_t steps = motionLog_.size();
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    // A particle born after the first of three logged steps starts at 1 and flies the last two.
    // Velocity changes before position, and each step keeps its own dt, so waiting gives the same
    // path as moving every frame.
    for (std::size_t k = motionFrom_[i]; k < steps; ++k) {
      const MotionStep& m = motionLog_[k];
      p.velocity += m.gravity * m.dt;
      p.position += p.velocity * m.dt;
    }
    // The log is emptied below, so every particle must start from its beginning again.
    motionFrom_[i] = 0;
  }
  motionLog_.clear();
}

void ParticleSystem::refreshLook() const {
  if (!lookStale_) return;
  lookStale_ = false;
  for (Particle& p : particles_) {
    // t stays below 1 because simulate removes particles that reach their lifetime, and emitOne's
    // minimum lifetime keeps the divisor above zero.
    float t = p.age / p.lifetime;
    p.color = settings.colorOverLifetime
                  ? multiply(p.startColor, Color::lerp(settings.colorAtBirth, settings.colorAtDeath, t))
                  : p.startColor;
    p.size = settings.sizeOverLifetime
                 ? p.startSize * MathUtil::lerp(settings.sizeAtBirth, settings.sizeAtDeath, t)
                 : p.startSize;
  }
}

Mat4 ParticleSystem::simulationToWorld() const {
  // World-space positions were transformed at birth, so the identity keeps the object's transform
  // from being applied twice.
  if (settings.simulationSpace == ParticleSpace::World || !gameObject()) return Mat4(1.0f);
  return transform()->localToWorldMatrix();
}

float ParticleSystem::sizeScale() const {
  if (settings.simulationSpace == ParticleSpace::World || !gameObject()) return 1.0f;
  return largestAxis(transform()->lossyScale());
}

Bounds ParticleSystem::bounds() const {
  Vec3 origin = gameObject() ? transform()->position() : Vec3(0.0f);
  if (particles_.empty()) return {origin, Vec3(0.0f)};
  // Positions and sizes may lag behind simulate, so both must be brought up to date before they
  // are measured.
  catchUpMotion();
  refreshLook();
  Mat4 m = simulationToWorld();
  float scale = sizeScale();
  Vec3 lo(0.0f), hi(0.0f);
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    const Particle& p = particles_[i];
    Vec3 w = Vec3(m * Vec4(p.position, 1.0f));
    // Half the drawn size in every direction: size 0.2 at scale 3 reaches 0.3 from the centre.
    Vec3 half(std::abs(p.size) * scale * 0.5f);
    // The first particle starts the box, so the world origin is not drawn into it.
    lo = i == 0 ? w - half : glm::min(lo, w - half);
    hi = i == 0 ? w + half : glm::max(hi, w + half);
  }
  return Bounds::fromMinMax(lo, hi);
}

}  // namespace engine
