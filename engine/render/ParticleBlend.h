#pragma once

#include "engine/core/Component.h"

namespace engine {

enum class ParticleBlendMode { Alpha, Additive };

// How the particle systems on the same object are blended when drawn: alpha (the default for a
// system without this component) or additive (glows, sparks). Materials carry no blend mode, so
// the choice sits next to the system instead.
class ParticleBlend : public Component {
 public:
  explicit ParticleBlend(ParticleBlendMode blend = ParticleBlendMode::Additive) : mode(blend) {}
  ParticleBlendMode mode;
};

}  // namespace engine
