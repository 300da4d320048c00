/*
 * Joins the current engine's RenderScene on construction and leaves it on destruction through the
 * pointer kept then; without an engine the light stays unregistered.
 */
#include "engine/render/Light.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderScene.h"

namespace engine {

Light::Light() {
  if (Engine::exists()) {
    scene_ = &Engine::current().system<RenderScene>();
    scene_->add(this);
  }
}

Light::~Light() {
  if (scene_) scene_->remove(this);
}

void Light::setIntensity(float i) {
  // The negated test refuses NaN as well as negative values.
  if (!(i >= 0.0f)) {
    Log::warning("Light: intensity " + std::to_string(i) + " refused, keeping " + std::to_string(intensity_));
    return;
  }
  intensity_ = i;
}

Vec3 Light::direction() const {
  return transform()->forward();
}

}  // namespace engine
