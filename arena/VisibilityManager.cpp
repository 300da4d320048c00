/*
 * Tests registered objects against the camera's view and switches them to match. start() launches
 * three endless routines that work on the lists filled by the Add and Remove calls. A pass takes
 * one View and tests the centre of each object's bounds: mesh passes set the enabled flag, while
 * the particle pass stops or plays effects and collects lists for the later steps. Other objects
 * reach the manager through Find().
 */
#include "arena/VisibilityManager.h"

#include <algorithm>
#include <cmath>

#include "arena/PoolMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderScene.h"

namespace arena {

engine::Handle<VisibilityManager> VisibilityManager::registered_;

namespace {
// In viewport units, where the screen spans 0 to 1, so a centre from -0.15 to 1.15 on either axis
// passes.
constexpr float kMargin = 0.15f;

// peek() compares without touching reference counts (an entry whose object is gone never matches a
// live item).
template <class T>
void removeFirst(std::vector<engine::Handle<T>>& list, T* item) {
  if (!item) return;
  auto it =
      std::find_if(list.begin(), list.end(), [item](const engine::Handle<T>& h) { return h.peek() == item; });
  if (it != list.end()) list.erase(it);
}
}  // namespace

void VisibilityManager::awake() {
  if (!registered_) registered_ = this;
  camera = gameObject()->getComponent<engine::Camera>();
}

void VisibilityManager::start() {
  if (!camera) camera = gameObject()->getComponent<engine::Camera>();
  startRoutine(meshRoutine());
  startRoutine(skinnedRoutine());
  startRoutine(particleRoutine());
}

void VisibilityManager::onDestroy() {
  // A manager that is not the registered one must leave the handle alone, or the live one would be
  // forgotten.
  if (registered_.get() == this) registered_.reset();
}

VisibilityManager* VisibilityManager::Find() {
  if (VisibilityManager* m = registered_.get()) return m;
  if (!engine::Engine::exists()) return nullptr;
  VisibilityManager* m = engine::Engine::current().findObjectOfType<VisibilityManager>();
  // Later calls then skip the scene search; a search that finds nothing is repeated next time.
  if (m) registered_ = m;
  return m;
}

bool VisibilityManager::ViewsDrawn() {
  if (!engine::Engine::exists()) return true;
  const engine::RenderScene* scene = engine::Engine::current().findSystem<engine::RenderScene>();
  return !scene || scene->cullEachFrame();
}

void VisibilityManager::AddMeshRenderer(engine::MeshRenderer* r) {
  meshRenderers.add(r);
}
void VisibilityManager::RemoveMeshRenderer(engine::MeshRenderer* r) {
  meshRenderers.removeFirst(r);
}
void VisibilityManager::AddSkinnedMeshRenderer(engine::SkinnedMeshRenderer* r) {
  skinnedMeshRenderers.add(r);
}
void VisibilityManager::RemoveSkinnedMeshRenderer(engine::SkinnedMeshRenderer* r) {
  skinnedMeshRenderers.removeFirst(r);
}
void VisibilityManager::AddParticleSystem(engine::ParticleSystem* p) {
  if (p) particleSystems.emplace_back(p);
}
void VisibilityManager::RemoveParticleSystem(engine::ParticleSystem* p) {
  removeFirst(particleSystems, p);
}

VisibilityManager::View VisibilityManager::view() const {
  View v;
  const engine::Camera* cam = camera.get();
  // The default View is invalid and sees nothing, so without a camera a mesh pass disables every
  // live renderer in its list.
  if (!cam) return v;
  v.valid = true;
  v.viewProjection = cam->viewProjectionMatrix();
  v.position = cam->transform()->position();
  v.forward = cam->transform()->rotation() * engine::Vec3(0.0f, 0.0f, 1.0f);
  return v;
}

// The same projection as Camera::worldToViewportPoint, with the matrices taken once.
bool VisibilityManager::View::sees(const engine::Vec3& world) const {
  if (!valid) return false;
  const engine::Vec4 clip = viewProjection * engine::Vec4(world, 1.0f);
  const float depth = glm::dot(world - position, forward);
  float w = clip.w;
  // Keeps the division finite when w is close to zero, preserving its sign.
  if (std::abs(w) < 1e-7f) w = w < 0.0f ? -1e-7f : 1e-7f;
  const float x = (clip.x / w + 1.0f) * 0.5f;
  const float y = (clip.y / w + 1.0f) * 0.5f;
  // With w = 1, clip.x = 1.2 gives x = 1.1 and passes, while 1.4 gives 1.2 and fails. The depth
  // test is needed because dividing by the negative w of a point behind a perspective camera can
  // mirror it into range.
  return x <= 1.0f + kMargin && depth > 0.0f && x >= -kMargin && y >= -kMargin && y <= 1.0f + kMargin;
}

bool VisibilityManager::IsVisibleInCamera(const engine::Bounds& bounds) const {
  return view().sees(bounds.center);
}

template <class R>
void VisibilityManager::meshPass(RendererList<R>& list) {
  const View v = view();
  // Objects destroyed with a parent may never have been removed: the same walk drops what is gone.
  list.sweep([&v](R& r) {
    const bool on = v.sees(r.bounds().center);
    // Written only on a change. The flag follows the view alone, so a registered renderer disabled
    // elsewhere is enabled again by the next pass that sees it.
    if (r.enabled() != on) r.setEnabled(on);
  });
}

void VisibilityManager::MeshEnable() {
  meshPass(meshRenderers);
}

void VisibilityManager::SkinnedMeshEnable() {
  meshPass(skinnedMeshRenderers);
}

void VisibilityManager::classify(std::vector<engine::Handle<engine::ParticleSystem>>& toStop,
                                 std::vector<engine::Handle<engine::ParticleSystem>>& toDestroy) {
  // The routine passes the same member lists every cycle, so old entries must go first.
  toStop.clear();
  toDestroy.clear();
  std::erase_if(particleSystems, [](const engine::Handle<engine::ParticleSystem>& h) { return !h; });
  const View v = view();
  for (auto& h : particleSystems) {
    engine::ParticleSystem* ps = h.get();
    // Objects waiting in the pool are inactive: playing them there would waste their next use.
    if (!ps || !ps->gameObject()->activeInHierarchy()) continue;
    const bool effect = ps->gameObject()->compareTag("FX");
    if (!v.sees(ps->bounds().center)) {
      if (effect) {
        if (ps->isPlaying()) {
          ps->stop();
          toStop.push_back(h);
        }
      } else {
        // Only noted here, because returnToPool() erases from particleSystems, which this loop is
        // walking.
        toDestroy.push_back(h);
      }
    } else if (effect && !ps->isPlaying()) {
      ps->play();
    }
  }
}

void VisibilityManager::returnToPool(std::vector<engine::Handle<engine::ParticleSystem>>& toDestroy) {
  for (auto& h : toDestroy) {
    engine::ParticleSystem* ps = h.get();
    // The routine gets here a frame after classify(), so the object may be gone by now.
    if (!ps) continue;
    RemoveParticleSystem(ps);
    PoolMgr::Instance().Push(ps->gameObject());
  }
}

void VisibilityManager::stopAgain(std::vector<engine::Handle<engine::ParticleSystem>>& toStop) {
  for (auto& h : toStop)
    if (engine::ParticleSystem* ps = h.get()) ps->stop();
}

void VisibilityManager::ParticleSystemEnable() {
  // Local lists leave alone those the particle routine holds between its frames.
  std::vector<engine::Handle<engine::ParticleSystem>> toStop, toDestroy;
  classify(toStop, toDestroy);
  returnToPool(toDestroy);
  stopAgain(toStop);
}

engine::Routine VisibilityManager::meshRoutine() {
  for (;;) {
    if (ViewsDrawn()) MeshEnable();
    for (int i = 0; i < 3; ++i) co_await engine::nextFrame();
  }
}

engine::Routine VisibilityManager::skinnedRoutine() {
  for (;;) {
    if (ViewsDrawn()) SkinnedMeshEnable();
    for (int i = 0; i < 3; ++i) co_await engine::nextFrame();
  }
}

engine::Routine VisibilityManager::particleRoutine() {
  for (;;) {
    // With classify() at frame 0, the return runs at frame 1, the second stop at frame 2 and the
    // next classify() at frame 4; the member lists carry the results across the waits.
    classify(particlesToStop, particlesToDestroy);
    co_await engine::nextFrame();
    returnToPool(particlesToDestroy);
    co_await engine::nextFrame();
    stopAgain(particlesToStop);
    co_await engine::nextFrame();
    co_await engine::nextFrame();
  }
}

}  // namespace arena
