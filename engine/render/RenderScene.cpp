/*
 * Keeps lists of pointers to the scene's components and, once per frame, steps the particle
 * systems and then marks what the active cameras can see. The lists own nothing, so a component
 * has to be removed before it dies. Renderers and particle systems carry their list index in
 * slot_, which add and swapRemove keep current; cameras and lights are erased in place instead,
 * because mainCamera and mainLight return the first match.
 */
#include "engine/render/RenderScene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

template <class T>
void eraseValue(std::vector<T*>& v, T* p) {
  v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

struct CameraView {
  const Camera* camera;
  Frustum frustum;
};

// One camera must pass both tests. With no views the answer is false, so without an active camera
// a cull hides everything.
bool seenByAny(const std::vector<CameraView>& views, int layer, const Bounds& box) {
  for (const CameraView& v : views)
    if (v.camera->drawsLayer(layer) && v.frustum.intersects(box)) return true;
  return false;
}

}  // namespace

RenderScene::RenderScene() : engine_(&Engine::current()) {}

// Removal in constant time: the last entry moves into the hole and learns its new slot.
template <class T>
void RenderScene::swapRemove(std::vector<T*>& v, T* p) {
  std::size_t i = p->slot_;
  // After a removal the old slot holds another pointer or lies past the end, so removing twice
  // changes nothing.
  if (i >= v.size() || v[i] != p) return;
  // Removing B from [A, B, C] gives [A, C] with C at slot 1. If p is last, it overwrites itself
  // and is popped.
  v[i] = v.back();
  v[i]->slot_ = i;
  v.pop_back();
}

void RenderScene::add(Camera* c) {
  cameras_.push_back(c);
}
void RenderScene::remove(Camera* c) {
  eraseValue(cameras_, c);
}
void RenderScene::add(Light* l) {
  lights_.push_back(l);
}
void RenderScene::remove(Light* l) {
  eraseValue(lights_, l);
}

void RenderScene::add(Renderer* r) {
  r->slot_ = renderers_.size();
  renderers_.push_back(r);
}
void RenderScene::remove(Renderer* r) {
  swapRemove(renderers_, r);
}

void RenderScene::add(ParticleSystem* p) {
  p->slot_ = particles_.size();
  particles_.push_back(p);
}
void RenderScene::remove(ParticleSystem* p) {
  swapRemove(particles_, p);
}

std::vector<Camera*> RenderScene::activeCameras() const {
  std::vector<Camera*> out;
  for (Camera* c : cameras_)
    if (c->isActiveAndEnabled()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
  return out;
}

Camera* RenderScene::mainCamera() const {
  for (Camera* c : cameras_)
    if (c->isActiveAndEnabled() && c->gameObject()->compareTag("MainCamera")) return c;
  return nullptr;
}

Light* RenderScene::mainLight() const {
  for (Light* l : lights_)
    if (l->isActiveAndEnabled()) return l;
  return nullptr;
}

void RenderScene::prepareFrame() {
  const Clock& clock = engine_->clock();
  if (preparedFrame_ == clock.frameCount) return;
  // Marked before the work starts, so a call made during the simulation returns at once.
  preparedFrame_ = clock.frameCount;
  // Index loop: a particle system's work never adds systems, but stay safe if one is removed.
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    ParticleSystem* p = particles_[i];
    if (!p->isActiveAndEnabled()) continue;
    p->simulate(p->settings.timeMode == ParticleTimeMode::Real ? clock.unscaledDeltaTime : clock.deltaTime);
  }
  // Culling comes after the simulation because particle bounds depend on where the particles are
  // now.
  if (cullEachFrame_) cull();
}

void RenderScene::cull() {
  std::vector<CameraView> views;
  // Each frustum is taken once here and reused for all the objects below.
  for (Camera* c : activeCameras()) views.push_back({c, c->frustum()});
  for (Renderer* r : renderers_)
    r->visible_ = r->isActiveAndEnabled() && seenByAny(views, r->gameObject()->layer(), r->bounds());
  for (ParticleSystem* p : particles_)
    p->visible_ = p->isActiveAndEnabled() && seenByAny(views, p->gameObject()->layer(), p->bounds());
}

std::size_t RenderScene::visibleRendererCount() const {
  return static_cast<std::size_t>(
      std::count_if(renderers_.begin(), renderers_.end(), [](Renderer* r) { return r->isVisible(); }));
}

}  // namespace engine
