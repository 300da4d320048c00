/*
 * Keeps a renderer registered with the RenderScene from construction to destruction, and works out
 * its own material and world box only on demand.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderScene.h"

namespace engine {

Renderer::Renderer() : shared_(Material::defaultMaterial()) {
  // Without an engine scene_ stays null and the destructor skips the removal.
  if (Engine::exists()) {
    scene_ = &Engine::current().system<RenderScene>();
    scene_->add(this);
  }
}

Renderer::~Renderer() {
  if (scene_) scene_->remove(this);
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
  shared_ = m ? std::move(m) : Material::defaultMaterial();
  own_.reset();
}

Material& Renderer::material() {
  // The copy is taken once, so later edits to the shared material don't reach it.
  if (!own_) own_ = std::make_unique<Material>(*shared_);
  return *own_;
}

void Renderer::setSeeThrough(float share) {
  // NaN reads as solid.
  seeThrough_ = share > 0.0f ? (share < 1.0f ? share : 1.0f) : 0.0f;
}

Bounds Renderer::bounds() const {
  const Transform* t = transform();
  // Transform versions start at 1, so 0 always means "not computed".
  if (cachedVersion_ != t->version()) {
    cached_ = localBounds().transformed(t->localToWorldMatrix());
    cachedVersion_ = t->version();
  }
  return cached_;
}

}  // namespace engine
