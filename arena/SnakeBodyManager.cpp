/*
 * Animates a segment's growth pulse and turns a bitten segment into pooled feed. Eat starts
 * SmoothScale as a routine, which waits, swells past the target scale and settles back, one step
 * per frame. Beeaten depends on the pool key that awake stores; until then the key is empty and no
 * feed is made.
 */
#include "arena/SnakeBodyManager.h"

#include "arena/PoolMgr.h"
#include "arena/ResourcesManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"

namespace arena {

using engine::Vec3;
namespace MathUtil = engine::MathUtil;

namespace {

constexpr const char* kBodyFeed = "Feed1.7";

// Clamping matters because the last frame usually overshoots the duration: 1.1 becomes 1, while
// 0.25 eases to 0.15625.
float smoothstep01(float x) {
  x = MathUtil::clamp01(x);
  return x * x * (3.0f - 2.0f * x);
}

// "Props" is looked up once per scene rather than once per segment: segments are made by the
// hundred while the scene holds a thousand pickups.
engine::GameObject* findProps() {
  // A failed search leaves the handle empty, so the next call searches again.
  static engine::Handle<engine::GameObject> cached;
  if (engine::GameObject* g = cached.get()) return g;
  cached = engine::GameObject::find("Props");
  return cached.get();
}

}  // namespace

void SnakeBodyManager::awake() {
  propBase = findProps();
  if (ResourcesManager* res = ResourcesManager::live())
    bodyfeed = res->GetResource(kBodyFeed);
  else
    bodyfeed = kBodyFeed;
}

void SnakeBodyManager::Eat(Vec3 targetScale, float duration, float delay) {
  eatRoutine = startRoutine(SmoothScale(targetScale, duration, delay));
}

engine::Routine SnakeBodyManager::SmoothScale(Vec3 targetScale, float duration, float delay) {
  co_await engine::waitSeconds(delay);
  engine::Transform* t = transform();
  // Read after the delay, so the pulse starts from whatever scale the segment has by then.
  const Vec3 start = t->localScale();
  const Vec3 peak = targetScale * kOvershoot;
  float elapsed = 0.0f;
  // Each half lasts the full duration: a delay of 0.1 and duration of 0.2 take about 0.5 seconds.
  // A zero duration skips both loops and leaves the scale unchanged.
  while (elapsed < duration) {
    elapsed += engine::Time::deltaTime();
    t->setLocalScale(MathUtil::lerp(start, peak, smoothstep01(elapsed / duration)));
    co_await engine::nextFrame();
  }
  elapsed = 0.0f;
  while (elapsed < duration) {
    elapsed += engine::Time::deltaTime();
    t->setLocalScale(MathUtil::lerp(peak, targetScale, smoothstep01(elapsed / duration)));
    co_await engine::nextFrame();
  }
  eatRoutine.cancel();
}

engine::GameObject* SnakeBodyManager::Beeaten() {
  if (bodyfeed.empty()) return nullptr;
  engine::Transform* t = transform();
  engine::GameObject* feed = PoolMgr::Instance().Get(bodyfeed, t->position(), t->rotation());
  if (feed) feed->transform()->setLocalScale(Vec3(kDroppedFeedScale));
  return feed;
}

}  // namespace arena
